/*
 * Turns script steps into calls on ScriptInput. RegisterInputActions enters each handler in
 * ScriptActions under its step name, together with the extra fields it reads. A handler gets the
 * step's main value as `arg` and the step itself as `step`, checks their types, and returns false
 * with a reason in `error` when they don't fit. No state is kept here.
 */
#include "app/InputActions.h"

#include "platform/core/GameObject.h"
#include "platform/core/ScriptActions.h"
#include "platform/input/ScriptInput.h"

namespace ws::app {

namespace {

// A button target as ScriptInput takes it: the path of the object the target names.
bool ButtonPath(const Value& arg, std::string& path, std::string& error) {
  // The comma expression stores the message and then yields false; the handlers below use the same
  // form.
  if (!arg.isString() || arg.asString().empty())
    return error = "needs an object name or path", false;
  GameObject* go = ScriptActions::FindTarget(arg.asString());
  if (!go) return error = ScriptActions::MissingTarget(arg.asString()), false;
  // Passing the found object's own path means that a bare name and a full path reach ScriptInput
  // in the same form.
  path = go->path();
  return true;
}

// Taking the ScriptInput function as a template argument gives click, press and release each a
// plain function to register. The && skips `Act` when the target isn't found, which keeps
// ButtonPath's message.
template <bool (*Act)(std::string_view, std::string*)>
bool ButtonAction(const Value& arg, const Value&, std::string& error) {
  std::string path;
  return ButtonPath(arg, path, error) && Act(path, &error);
}

bool AxisAction(const Value& arg, const Value& step, std::string& error) {
  const Value* value = step.find("value");
  if (!arg.isString()) return error = "needs an axis name", false;
  if (!value || !value->isNumber()) return error = "needs \"value\", a number", false;
  return ScriptInput::Axis(arg.asString(), static_cast<float>(value->asNumber()), &error);
}

bool KeyAction(const Value& arg, const Value& step, std::string& error) {
  const Value* down = step.find("down");
  if (!arg.isString()) return error = "needs a key name", false;
  if (!down || !down->isBool()) return error = "needs \"down\": true or false", false;
  return ScriptInput::Key(arg.asString(), down->asBool(), &error);
}

bool PointerAction(const Value& arg, const Value& step, std::string& error) {
  const Value* position = step.find("position");
  const Value* finger = step.find("finger");
  if (!arg.isString()) return error = "needs a phase: \"down\", \"move\" or \"up\"", false;
  // The size is tested before elements 0 and 1 are read, so a shorter list can't be indexed past
  // its end.
  if (!position || !position->isArray() || position->size() != 2 ||
      !position->asArray()[0].isNumber() || !position->asArray()[1].isNumber())
    return error = "needs \"position\": [x, y] in screen pixels", false;
  if (finger && (!finger->isInt() || finger->asInt() < 0))
    return error = "\"finger\" must be a whole number >= 0", false;
  Vector2 at(static_cast<float>(position->asArray()[0].asNumber()),
             static_cast<float>(position->asArray()[1].asNumber()));
  // A step without "finger" acts as finger 0.
  return ScriptInput::Pointer(arg.asString(), at, finger ? static_cast<int>(finger->asInt()) : 0,
                              &error);
}

bool WheelAction(const Value& arg, const Value&, std::string& error) {
  if (!arg.isNumber())
    return error = "needs a number of notches (positive: away from the user)", false;
  return ScriptInput::Wheel(static_cast<float>(arg.asNumber()), &error);
}

}  // namespace

// Has to run before a script is loaded, as RunGame does, or steps with these names are rejected.
void RegisterInputActions() {
  ScriptActions::Register("axis", AxisAction, {"value"});
  ScriptActions::Register("key", KeyAction, {"down"});
  ScriptActions::Register("click", ButtonAction<ScriptInput::Click>);
  ScriptActions::Register("press", ButtonAction<ScriptInput::Press>);
  ScriptActions::Register("release", ButtonAction<ScriptInput::Release>);
  ScriptActions::Register("pointer", PointerAction, {"position", "finger"});
  ScriptActions::Register("wheel", WheelAction);
}

}  // namespace ws::app
