// Sits on the seed particle system: when its particles hit an object tagged
// `Othertag` that carries a ParticleAction, that action's Act() runs (once per frame
// per hit object, however many seeds hit it). Hits on anything else do nothing.
//
// Callbacks: OnParticleCollision (the hit object).
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace ws {

class SeedParticles : public Component {
 public:
  std::string Othertag = "Untagged";  // tag a hit object needs for the hit to count

  static void Reflect(TypeBuilder<SeedParticles>& t);

 private:
  void OnParticleCollision(GameObject& other, int count) override;
};

}  // namespace ws
