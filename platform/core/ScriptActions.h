// Scenario-script actions added by facilities. The runner's own actions (call, set,
// expect, ...) are built in; a facility registers more (the input layer adds axis, key,
// click, press, release and pointer), and a step names one by its key:
//
//   {"at": 1.5, "axis": "MCLR", "value": 1}
//   ScriptActions::Register("axis", [](const Value& arg, const Value& step, std::string& err) {
//     ...; return true; }, {"value"});
//
// Step targets follow one rule everywhere, so registered actions use FindTarget.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace ws {
class GameObject;
}

namespace ws::ScriptActions {

// `arg` is the value under the action's key, `step` the whole step. Returns false with
// `error` set (one line saying what was wrong) when the action cannot be done.
using Handler = std::function<bool(const Value& arg, const Value& step, std::string& error)>;

struct Action {
  std::string name;
  std::vector<std::string> keys;  // the other keys a step of this action may hold
  Handler handler;
};

// A later registration of the same name replaces the earlier one.
void Register(std::string name, Handler handler, std::vector<std::string> keys = {});
const Action* Find(std::string_view name);
std::vector<std::string> Names();  // sorted

// The object a script target names: "/Root/Child" is a path searched in every loaded
// scene (inactive objects too); anything else is an object name, found as
// GameObject::Find does (the first active object of that name). nullptr when none.
GameObject* FindTarget(std::string_view target);
// Why FindTarget gave nullptr, as a message part: "no object at /A/B" or
// "no active object named Play".
std::string MissingTarget(std::string_view target);

}  // namespace ws::ScriptActions
