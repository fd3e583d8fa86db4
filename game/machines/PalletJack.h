// The lifter of a pallet jack or fork lifter. Every physics step (FixedUpdate) it moves
// `lifter` along its own up axis by moveSpeed x dt per move, from two held on-screen
// buttons and from the touch-control axis "PalletHand":
//   1. StateHand := "PalletHand" truncated toward zero (a stick resting at 0.8 moves
//      nothing).
//   2. Up button held: logs "Lifter y: " + the lifter's world height; ends the step when
//      the local y is at 2.2 or above, else moves up.
//   3. Down button held: the same log line; ends the step at -0.2 or below, else moves
//      down.
//   4. StateHand -1 moves down unless the local y is at minHand or below; +1 moves up
//      unless it is at maxHand or above.
// Limits are tested before each move, so the lifter can pass one by less than a move;
// moves of one step add up (both buttons held cancel). The button flags are set by
// UpPointerDown/UpPointerUp and DownPointerDown/DownPointerUp, which a level binds to
// the press and release of its buttons. `lifter` is required: without it the
// component logs once and stays idle.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ws {

class PalletJack : public Component {
 public:
  Ref<Transform> lifter;  // the part that rises and sinks
  float moveSpeed = 2;    // local length per second

 private:
  bool moveUp = false;    // the up button is held
  bool moveDown = false;  // the down button is held

 public:
  int StateHand = 0;  // "PalletHand" read this step: -1, 0 or 1
  float minHand = 0;  // local y limits of the lifter for axis input
  float maxHand = 0;

  void UpPointerDown() { moveUp = true; }
  void UpPointerUp() { moveUp = false; }
  void DownPointerDown() { moveDown = true; }
  void DownPointerUp() { moveDown = false; }

  // Button limits of the lifter's local y.
  static constexpr float kButtonTop = 2.2f;
  static constexpr float kButtonBottom = -0.2f;

  static void Reflect(TypeBuilder<PalletJack>& t);

 private:
  void Start() override;
  void FixedUpdate() override;
  void Move(float sign);
  void LogHeight() const;

  bool idle_ = false;  // a required reference is empty
};

}  // namespace ws
