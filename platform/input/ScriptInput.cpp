/*
 * Checks each script action's arguments and then passes it on to Input, EventSystem or a Button.
 * Axis, Key, Pointer and Wheel hand over plain values without looking at the scene; Click, Press
 * and Release first find a Button by its object path. Failures leave through Fail, which fills in
 * the caller's error text.
 */
#include "platform/input/ScriptInput.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace ws::ScriptInput {

namespace {

// Returns false so that a caller can report and leave in one statement. With a null error the text
// is dropped.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// The button at `path` if a player could use it now: a finger at its centre would land
// on it (Button::IsReachable).
Button* UsableButton(std::string_view path, std::string* error) {
  GameObject* go = GameObject::FindByPath(path);
  std::string where(path);
  // The comma operator runs Fail for its message and discards its false, so the function's result
  // is the null pointer.
  if (!go) return Fail(error, "no object at " + where), nullptr;
  Button* b = go->GetComponent<Button>();
  if (!b) return Fail(error, where + " has no Button"), nullptr;
  std::string why;
  if (!b->IsReachable(&why)) return Fail(error, why), nullptr;
  return b;
}

}  // namespace

bool Axis(std::string_view name, float value, std::string* error) {
  if (name.empty()) return Fail(error, "axis needs a name");
  // Stops NaN and both infinities here, since an axis holds its value until it is set again.
  if (!std::isfinite(value)) return Fail(error, "axis value must be a number");
  Input::SetAxis(name, value);
  return true;
}

bool Key(std::string_view identifier, bool down, std::string* error) {
  auto k = KeyCodeFromName(identifier);
  // A name may also map to KeyCode::None, which is refused like an unknown one.
  if (!k || *k == KeyCode::None)
    return Fail(error, "unknown key \"" + std::string(identifier) + "\"");
  Input::QueueKey(*k, down);
  return true;
}

bool Click(std::string_view path, std::string* error) {
  Button* b = UsableButton(path, error);
  if (!b) return false;
  if (!b->Click()) return Fail(error, std::string(path) + " is already held");
  return true;
}

bool Press(std::string_view path, std::string* error) {
  Button* b = UsableButton(path, error);
  if (!b) return false;
  if (!b->Press()) return Fail(error, std::string(path) + " is already held");
  return true;
}

bool Release(std::string_view path, std::string* error) {
  GameObject* go = GameObject::FindByPath(path);
  if (!go) return Fail(error, "no object at " + std::string(path));
  Button* b = go->GetComponent<Button>();
  if (!b) return Fail(error, std::string(path) + " has no Button");
  // The finger lifts whatever lies on top now; only a button it could still reach
  // counts as let go the way the script means it.
  std::string why;
  // Read before Release, so the answer describes the button while it is still held.
  const bool reachable = b->IsReachable(&why);
  // A covered button is let go first and reported afterwards, so false from the check below does
  // not mean that nothing changed.
  if (!b->Release()) return Fail(error, std::string(path) + " was not pressed by the script");
  if (!reachable) return Fail(error, "let go, but " + why);
  return true;
}

bool Pointer(std::string_view phase, Vector2 screen, int finger, std::string* error) {
  PointerEvent e;
  e.pointerId = finger;
  e.position = screen;
  // The match is exact: "Down" is refused, and nothing is queued.
  if (phase == "down")
    e.phase = PointerPhase::Down;
  else if (phase == "move")
    e.phase = PointerPhase::Move;
  else if (phase == "up")
    e.phase = PointerPhase::Up;
  else
    return Fail(error,
                "pointer phase must be down, move or up, not \"" + std::string(phase) + "\"");
  EventSystem::Queue(e);
  return true;
}

bool Wheel(float notches, std::string* error) {
  if (!std::isfinite(notches)) return Fail(error, "wheel notches must be a finite number");
  Input::QueueScroll(notches);
  return true;
}

}  // namespace ws::ScriptInput
