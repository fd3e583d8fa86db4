// One throw of seed per press of the seeding button. Every frame it reads the axis
// `str`; positive, the component disables itself and runs Animate(): three linear
// 0.25 s tweens of the right hand's local position, to the wind-up marker, to the
// release marker, then (after 200 seed particles leave at once) back to the rest
// marker, each marker read when its step starts. When the hand is back the component
// enables itself again, so a press during a throw does nothing and a held button
// throws every 0.75 s.
//
// Callbacks: Update. Writes RightHand's local position; emits from `particles`. The
// hand, its three markers and the particle system are required; LeftHand is not used.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/particles/ParticleSystem.h"

namespace ws {

class SeedingAnimation : public Component {
 public:
  Ref<Transform> LeftHand;          // not used
  Ref<Transform> RightHand;         // the hand that throws
  Ref<Transform> RighHandidlepos;   // marker: the hand's rest position (local)
  Ref<Transform> RighHandStartpos;  // marker: the wind-up position (local)
  Ref<Transform> RighHandEndpos;    // marker: the release position (local)
  Ref<ParticleSystem> particles;    // the seed burst
  float input = 0;                  // axis value, this frame
  std::string str = "Seeding";      // axis name

  static constexpr float kStepSeconds = 0.25f;
  static constexpr int kSeedsPerThrow = 200;

  // One throwing motion.
  void Animate();

  static void Reflect(TypeBuilder<SeedingAnimation>& t);

 private:
  void Start() override;
  void Update() override;
  // Step 0, 1, 2 of a throw: to the wind-up, to the release, seeds and back to rest.
  void ThrowStep(int step);

  bool idle_ = false;  // required reference empty
};

}  // namespace ws
