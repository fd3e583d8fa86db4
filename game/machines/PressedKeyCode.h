// The eight flight keys of the helicopter, as the control panel hands them to its
// subscribers. The value is the key's index in the panel's key table.
#pragma once

#include <cstdint>

#include "platform/core/Reflection.h"

namespace ws {

enum class PressedKeyCode : int32_t {
  SpeedUpPressed = 0,
  SpeedDownPressed = 1,
  ForwardPressed = 2,
  BackPressed = 3,
  LeftPressed = 4,
  RightPressed = 5,
  TurnLeftPressed = 6,
  TurnRightPressed = 7,
};

}  // namespace ws

WORKSITE_ENUM(ws::PressedKeyCode, SpeedUpPressed, SpeedDownPressed, ForwardPressed, BackPressed,
              LeftPressed, RightPressed, TurnLeftPressed, TurnRightPressed)
