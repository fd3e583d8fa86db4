/*
 * Keeps one process-wide table of script actions by name and turns the target text of a step into
 * an object. Registering fills the table; lookup hands out pointers into it.
 */
#include "platform/core/ScriptActions.h"

#include <map>

#include "platform/core/GameObject.h"

namespace ws::ScriptActions {

namespace {
// Built on first call, so a Register run from another file's static initialiser still finds a
// constructed map.
std::map<std::string, Action, std::less<>>& Actions() {
  static std::map<std::string, Action, std::less<>> actions;
  return actions;
}
}  // namespace

void Register(std::string name, Handler handler, std::vector<std::string> keys) {
  // name is copied here because the next line moves it into the map key.
  Action a{name, std::move(keys), std::move(handler)};
  Actions()[std::move(name)] = std::move(a);
}

const Action* Find(std::string_view name) {
  auto it = Actions().find(name);
  return it == Actions().end() ? nullptr : &it->second;
}

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const auto& [name, action] : Actions()) out.push_back(name);
  return out;
}

GameObject* FindTarget(std::string_view target) {
  if (target.empty()) return nullptr;
  if (target.front() == '/') return GameObject::FindByPath(target);
  return GameObject::Find(target);
}

std::string MissingTarget(std::string_view target) {
  if (!target.empty() && target.front() == '/') return "no object at " + std::string(target);
  return "no active object named " + std::string(target);
}

}  // namespace ws::ScriptActions
