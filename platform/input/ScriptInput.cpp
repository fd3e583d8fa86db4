#include "platform/input/ScriptInput.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace ws::ScriptInput {

namespace {

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// The button at `path` if a player could use it now.
Button* UsableButton(std::string_view path, std::string* error) {
  GameObject* go = GameObject::FindByPath(path);
  std::string where(path);
  if (!go) return Fail(error, "no object at " + where), nullptr;
  Button* b = go->GetComponent<Button>();
  if (!b) return Fail(error, where + " has no Button"), nullptr;
  if (!go->activeInHierarchy()) return Fail(error, where + " is not active"), nullptr;
  for (const Transform* t = &go->transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && !c->enabled())
      return Fail(error, where + " is on a disabled canvas"), nullptr;
  GroupState g = GroupStateOf(*go);
  if (g.alpha <= 0 || !g.blocksRaycasts) return Fail(error, where + " cannot be touched (canvas group)"), nullptr;
  if (!b->IsInteractable()) return Fail(error, where + " is not interactable"), nullptr;
  return b;
}

}  // namespace

bool Axis(std::string_view name, float value, std::string* error) {
  if (name.empty()) return Fail(error, "axis needs a name");
  if (!std::isfinite(value)) return Fail(error, "axis value must be a number");
  Input::SetAxis(name, value);
  return true;
}

bool Key(std::string_view identifier, bool down, std::string* error) {
  auto k = KeyCodeFromName(identifier);
  if (!k || *k == KeyCode::None) return Fail(error, "unknown key \"" + std::string(identifier) + "\"");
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
  if (!b->Release()) return Fail(error, std::string(path) + " was not pressed by the script");
  return true;
}

bool Pointer(std::string_view phase, Vector2 screen, int finger, std::string* error) {
  PointerEvent e;
  e.pointerId = finger;
  e.position = screen;
  if (phase == "down") e.phase = PointerPhase::Down;
  else if (phase == "move") e.phase = PointerPhase::Move;
  else if (phase == "up") e.phase = PointerPhase::Up;
  else return Fail(error, "pointer phase must be down, move or up, not \"" + std::string(phase) + "\"");
  EventSystem::Queue(e);
  return true;
}

}  // namespace ws::ScriptInput
