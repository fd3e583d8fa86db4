// The first-level tutorial. Once the player has dragged the view by `delta` (the
// absolute look input summed over frames), a pointing hand is animated over the
// joystick: three 2 s runs to (500, 400), each from the hand's start. The mission
// runner ends the tutorial with the first accepted task report; that stores
// "Tutorial" = 1 in the preferences.
//
// Callbacks: Awake (becomes Instance), Start (OnStart), Update (until the hand moves).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace ws {

class Tutorial : public Component {
 public:
  static constexpr const char* kPreferenceKey = "Tutorial";
  static constexpr float kHandRunSeconds = 2;
  static constexpr int kHandRuns = 3;
  static inline const Vector2 kHandTarget{500, 400};  // anchored position, canvas units

  GameEvent OnStart;                // raised at start
  GameEvent OnMovement;             // raised when the hand animation begins
  GameEvent OnMovementComplete;     // raised when the hand animation has played
  GameEvent OnTutorialComplete;     // raised when the tutorial ends
  Ref<RectTransform> JoyStickHand;  // the pointing hand
  float delta = 100;                // look input the player makes first (reference pixels)
  float input_delta = 0;            // look input made so far
  static inline Ref<Tutorial> Instance;

  void MovementCompleted();
  void TutorialComplete();

  static void Reflect(TypeBuilder<Tutorial>& t);

 private:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void AnimateHand();

  bool handStarted_ = false;
};

}  // namespace ws
