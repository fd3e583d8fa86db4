// Something a particle stream can act on (an unsown field patch): Act() switches the
// object's collider off when `disableCollider` is set, so later particles pass through
// and the object answers once, then fires Action.
//
// Callbacks: none; Act() is run by SeedParticles or wired by a level.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace ws {

class ParticleAction : public Component {
 public:
  GameEvent Action;              // fired by every Act()
  bool disableCollider = false;  // Act() first switches this object's collider off

  void Act();

  static void Reflect(TypeBuilder<ParticleAction>& t);
};

}  // namespace ws
