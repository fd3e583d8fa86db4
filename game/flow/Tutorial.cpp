#include "game/flow/Tutorial.h"

#include <cmath>

#include "platform/core/Preferences.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"

namespace ws {

void Tutorial::Awake() { Instance = this; }

void Tutorial::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void Tutorial::Start() { OnStart.Invoke(); }

void Tutorial::Update() {
  if (handStarted_) return;
  // The hand starts in the frame after the threshold is crossed (at once for delta 0).
  if (input_delta >= delta) {
    handStarted_ = true;
    AnimateHand();
    return;
  }
  input_delta += std::fabs(Input::GetAxis("Mouse X"));
  input_delta += std::fabs(Input::GetAxis("Mouse Y"));
}

void Tutorial::AnimateHand() {
  OnMovement.Invoke();
  RectTransform* hand = JoyStickHand.get();
  if (!hand) {
    OnMovementComplete.Invoke();
    return;
  }
  Ref<Tutorial> self(this);
  Tween::Vector2(
      *hand, [hand] { return hand->anchoredPosition; },
      [hand](Vector2 p) { hand->anchoredPosition = p; }, kHandTarget, kHandRunSeconds)
      .SetLoops(kHandRuns, LoopType::Restart)
      .OnComplete([self] {
        if (self) self->OnMovementComplete.Invoke();
      });
}

void Tutorial::MovementCompleted() { OnMovementComplete.Invoke(); }

void Tutorial::TutorialComplete() {
  Preferences::SetInt(kPreferenceKey, 1);
  // Once: later task reports find no tutorial, also those that the event itself makes
  // (wired to MissionDone, it would otherwise come straight back here).
  if (Instance.get() == this) Instance.reset();
  OnTutorialComplete.Invoke();
}

void Tutorial::Reflect(TypeBuilder<Tutorial>& t) {
  t.Field("OnStart", &Tutorial::OnStart);
  t.Field("OnMovement", &Tutorial::OnMovement);
  t.Field("OnMovementComplete", &Tutorial::OnMovementComplete);
  t.Field("OnTutorialComplete", &Tutorial::OnTutorialComplete);
  t.Field("JoyStickHand", &Tutorial::JoyStickHand);
  t.Field("delta", &Tutorial::delta);
  t.Field("input_delta", &Tutorial::input_delta);
  t.Static("Instance", &Tutorial::Instance, kReadOnly);
  t.Op("MovementCompleted", &Tutorial::MovementCompleted);
  t.Op("TutorialComplete", &Tutorial::TutorialComplete);
}

WORKSITE_COMPONENT(Tutorial)

}  // namespace ws
