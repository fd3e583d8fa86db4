/*
 * Turns held keys and one axis into flight inputs and hoist motion, once per physics step. Awake
 * builds the key table that FixedUpdate scans; the resulting list goes to the KeyPressed
 * subscribers before DriveRope moves the rope. The demand in m_fRopeExtension carries over from
 * step to step, and cancontrol gates the whole step.
 */
#include "game/machines/ControlPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace ws {

void ControlPanel::Awake() {
  // The order must match PressedKeyCode, because FixedUpdate casts the table index straight to
  // that enum: Right held alone gives index 5.
  keyCodes_ = {SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight};
  held_.reserve(keyCodes_.size());
}

void ControlPanel::Start() {
  if (projector && !pos)
    Log::Error(gameObject().path() +
               " ControlPanel.pos: required with a projector; the projector stays put");
}

void ControlPanel::FixedUpdate() {
  if (!cancontrol) return;
  if (projector && pos) {
    projector->SetEulerAngles(zero);
    projector->SetPosition(pos->position());
  }

  held_.clear();
  for (size_t i = 0; i < keyCodes_.size(); ++i)
    if (Input::GetKey(keyCodes_[i])) held_.push_back(static_cast<PressedKeyCode>(i));
  if (!KeyPressed.empty()) KeyPressed(held_);

  DriveRope();
}

// As the mobile crane's rope: only a full deflection moves it, the demand is clamped to
// the rope's range and applied every step, input or not.
void ControlPanel::DriveRope() {
  const float dt = Time::fixedDeltaTime();
  // Truncation turns 0.99 into 0, so a partial deflection reaches neither branch below.
  StateRope = static_cast<int>(std::trunc(Input::GetAxis(ropecontroll)));
  // Hauling in runs at the difference of the two speeds: with 2 and 0.5 the demand falls by 1.5 m
  // per second.
  if (StateRope == -1)
    m_fRopeExtension -= dt * (RopeExtensionSpeed - RopeShortenSpeed);
  else if (StateRope == 1)
    m_fRopeExtension += dt * RopeExtensionSpeed;
  if (!Rope) return;
  // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
  // requires.
  m_fRopeExtension = std::clamp(m_fRopeExtension, 0.0f, std::max(0.0f, Rope->extensibleLength));
  // Extend is given a difference, not a length: a demand of 5 m with 4.2 m out passes 0.8.
  Rope->Extend(m_fRopeExtension - Rope->currentExtension());
  // A rope that stopped paying out over a resting hook keeps the demand with it.
  m_fRopeExtension = std::min(m_fRopeExtension, Rope->currentExtension());
}

void ControlPanel::Reflect(TypeBuilder<ControlPanel>& t) {
  constexpr uint32_t kPrivate = kReadOnly | kNotSerialized;
  t.Field("SpeedUp", &ControlPanel::SpeedUp, kPrivate);
  t.Field("SpeedDown", &ControlPanel::SpeedDown, kPrivate);
  t.Field("Forward", &ControlPanel::Forward, kPrivate);
  t.Field("Back", &ControlPanel::Back, kPrivate);
  t.Field("Left", &ControlPanel::Left, kPrivate);
  t.Field("Right", &ControlPanel::Right, kPrivate);
  t.Field("TurnLeft", &ControlPanel::TurnLeft, kPrivate);
  t.Field("TurnRight", &ControlPanel::TurnRight, kPrivate);
  t.Field("Rope", &ControlPanel::Rope);
  t.Field("RopeExtensionSpeed", &ControlPanel::RopeExtensionSpeed);
  t.Field("RopeShortenSpeed", &ControlPanel::RopeShortenSpeed);
  t.Field("StateRope", &ControlPanel::StateRope);
  t.Field("ropecontroll", &ControlPanel::ropecontroll);
  t.Field("m_fRopeExtension", &ControlPanel::m_fRopeExtension, kPrivate);
  t.Field("cancontrol", &ControlPanel::cancontrol);
  t.Field("zero", &ControlPanel::zero, kPrivate);
  t.Field("projector", &ControlPanel::projector);
  t.Field("pos", &ControlPanel::pos);
  t.Op("EnableControl", &ControlPanel::EnableControl);
}

WORKSITE_COMPONENT(ControlPanel)

}  // namespace ws
