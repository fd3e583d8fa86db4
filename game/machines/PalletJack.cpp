/*
 * Raises and lowers one transform from two sources in each physics step: button flags that hold
 * their state between steps, and an axis read afresh. Buttons act first, against limits fixed in
 * the class; the axis follows, against limits set per object. Each test reads the position again,
 * so an earlier move in the same step counts.
 */
#include "game/machines/PalletJack.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/TextForms.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace ws {

void PalletJack::Start() {
  if (!RequiredSet(*this)) idle_ = true;
}

void PalletJack::FixedUpdate() {
  if (idle_ || !lifter) return;
  StateHand = static_cast<int>(std::trunc(Input::GetAxis("PalletHand")));

  if (moveUp) {
    LogHeight();
    // Returning also skips the down button and the axis: at the top with both buttons held, the
    // lifter stays where it is.
    if (lifter->localPosition().y >= kButtonTop) return;
    Move(+1);
  }
  if (moveDown) {
    LogHeight();
    if (lifter->localPosition().y <= kButtonBottom) return;
    Move(-1);
  }
  if (StateHand == -1 && lifter->localPosition().y > minHand) Move(-1);
  if (StateHand == 1 && lifter->localPosition().y < maxHand) Move(+1);
}

void PalletJack::Move(float sign) {
  // With moveSpeed 2 and a step of 0.02 s, one move is 0.04.
  lifter->Translate(Vector3(0, sign * moveSpeed * Time::fixedDeltaTime(), 0), Space::Self);
}

void PalletJack::LogHeight() const { Log::Info("Lifter y: " + FormatFloat(lifter->position().y)); }

void PalletJack::Reflect(TypeBuilder<PalletJack>& t) {
  t.Field("lifter", &PalletJack::lifter, kRequired);
  t.Field("moveSpeed", &PalletJack::moveSpeed);
  t.Field("moveUp", &PalletJack::moveUp, kReadOnly | kNotSerialized);
  t.Field("moveDown", &PalletJack::moveDown, kReadOnly | kNotSerialized);
  t.Field("StateHand", &PalletJack::StateHand);
  t.Field("minHand", &PalletJack::minHand);
  t.Field("maxHand", &PalletJack::maxHand);
  t.Op("UpPointerDown", &PalletJack::UpPointerDown);
  t.Op("UpPointerUp", &PalletJack::UpPointerUp);
  t.Op("DownPointerDown", &PalletJack::DownPointerDown);
  t.Op("DownPointerUp", &PalletJack::DownPointerUp);
}

WORKSITE_COMPONENT(PalletJack)

}  // namespace ws
