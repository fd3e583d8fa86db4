// Sits on the pouring stream: when its particles hit an object tagged `otherTag`, that
// object's MixtureReceiver takes one feeding step (once per frame per hit object). A
// tagged object without a receiver, or an untagged one, is ignored.
//
// Callbacks: OnParticleCollision (the hit object).
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace ws {

class MixtureFill : public Component {
 public:
  std::string otherTag = "Player";  // tag of the receiving objects

  static void Reflect(TypeBuilder<MixtureFill>& t);

 private:
  void OnParticleCollision(GameObject& other, int count) override;
};

}  // namespace ws
