/*
 * A throw is a chain of tweens: Update starts it, and each tween's completion calls ThrowStep with
 * the next number until the hand is back. The component's enabled state doubles as the throw's
 * lock.
 */
#include "game/chores/SeedingAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"

namespace ws {

void SeedingAnimation::Start() {
  if (!RequiredSet(*this)) idle_ = true;
}

void SeedingAnimation::Update() {
  if (idle_) return;
  input = Input::GetAxis(str);
  if (input > 0) {
    // Must come before Animate(): if a marker is gone, ThrowStep enables the component again at
    // once, and disabling afterwards would leave it off for good.
    SetEnabled(false);
    Animate();
  }
}

void SeedingAnimation::Animate() {
  if (!idle_) ThrowStep(0);
}

void SeedingAnimation::ThrowStep(int step) {
  // Indexed by step: wind-up, release, rest. The step >= 3 test below runs first, so the array is
  // never read past its end.
  const Ref<Transform> markers[] = {RighHandStartpos, RighHandEndpos, RighHandidlepos};
  // After the last step, or with a hand or marker gone mid-throw: ready again.
  if (step >= 3 || !RightHand || !markers[step]) {
    SetEnabled(true);
    return;
  }
  // Step 2 begins when the hand has reached the release marker, so the seeds leave there.
  if (step == 2 && particles) particles->Emit(kSeedsPerThrow);
  // The callback runs after this call has returned, so it holds a Ref and tests it in case the
  // component is gone by then.
  Ref<SeedingAnimation> self = this;
  Tween::MoveLocal(*RightHand, markers[step]->localPosition(), kStepSeconds)
      .SetEase(Ease::Linear)
      .OnComplete([self, step] {
        if (self) self->ThrowStep(step + 1);
      });
}

void SeedingAnimation::Reflect(TypeBuilder<SeedingAnimation>& t) {
  t.Field("LeftHand", &SeedingAnimation::LeftHand);
  t.Field("RightHand", &SeedingAnimation::RightHand, kRequired);
  t.Field("RighHandidlepos", &SeedingAnimation::RighHandidlepos, kRequired);
  t.Field("RighHandStartpos", &SeedingAnimation::RighHandStartpos, kRequired);
  t.Field("RighHandEndpos", &SeedingAnimation::RighHandEndpos, kRequired);
  t.Field("particles", &SeedingAnimation::particles, kRequired);
  t.Field("input", &SeedingAnimation::input);
  t.Field("str", &SeedingAnimation::str);
  t.Op("Animate", &SeedingAnimation::Animate);
}

WORKSITE_COMPONENT(SeedingAnimation)

}  // namespace ws
