// The scenario-script actions of the input layer, as plain calls for the script runner.
// Each returns false with `error` set (one line, naming what was wrong) when the
// action cannot be done; nothing is changed then.
//
//   axis    ScriptInput::Axis("MCLR", 1)          the axis reads 1 until set again (0 clears)
//   key     ScriptInput::Key("Space", true)       down / up, from the next frame on
//   click   ScriptInput::Click("/Canvas/Play")    press, release and click of a button
//   press   ScriptInput::Press("/Canvas/Up")      a finger goes down on a button (held)
//   release ScriptInput::Release("/Canvas/Up")    ...and lifts again
//   pointer ScriptInput::Pointer("down", {x, y})  a raw touch at screen pixels (bottom-left
//                                                 origin), "down" / "move" / "up", handled
//                                                 in the next frame like a real touch
//   wheel   ScriptInput::Wheel(1)                 the mouse wheel turns that many notches
//                                                 (positive: away from the user) in the next frame
//
// click, press and release act like a finger at the button's centre: they fail when a
// player could not use the button there (inactive, not interactable, on a disabled
// canvas, under a fully transparent or pass-through canvas group, or with something
// else on top at its centre: a modal panel, an ad). A release under something on top
// still lets the button go (no click), and fails.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace ws::ScriptInput {

bool Axis(std::string_view name, float value, std::string* error = nullptr);
bool Key(std::string_view identifier, bool down, std::string* error = nullptr);
bool Click(std::string_view objectPath, std::string* error = nullptr);
bool Press(std::string_view objectPath, std::string* error = nullptr);
bool Release(std::string_view objectPath, std::string* error = nullptr);
bool Pointer(std::string_view phase, Vector2 screen, int finger = 0, std::string* error = nullptr);
bool Wheel(float notches, std::string* error = nullptr);

}  // namespace ws::ScriptInput
