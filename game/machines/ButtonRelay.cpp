/*
 * Forwards the clicks of a button found by path to this component's own event; Start subscribes
 * and may lend the button a key, and OnDestroy undoes just what Start did.
 */
#include "game/machines/ButtonRelay.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/input/KeyButtons.h"

namespace ws {

void ButtonRelay::Start() {
  GameObject* go = button.empty() ? nullptr : GameObject::FindByPath(button);
  Button* b = go ? go->GetComponent<Button>() : nullptr;
  if (!b) return;  // the level runs without the menus
  bound_ = b;
  Ref<ButtonRelay> self = this;
  listener_ = b->onClick.AddListener([self] {
    if (self) self->onClick.Invoke();
  });
  if (key == KeyCode::None) return;
  const std::vector<KeyCode> keys = KeyButtons::KeysOf(button);
  // A key the button already had leaves addedKey_ false, so OnDestroy does not take it away from
  // the button when this level ends.
  addedKey_ = std::find(keys.begin(), keys.end(), key) == keys.end();
  if (addedKey_) KeyButtons::AddKey(button, key);
}

void ButtonRelay::OnDestroy() {
  if (addedKey_) KeyButtons::RemoveKey(button, key);
  if (bound_) bound_->onClick.RemoveListener(listener_);
}

void ButtonRelay::Reflect(TypeBuilder<ButtonRelay>& t) {
  t.Field("button", &ButtonRelay::button);
  t.Field("key", &ButtonRelay::key);
  t.Field("onClick", &ButtonRelay::onClick);
}

WORKSITE_COMPONENT(ButtonRelay)

}  // namespace ws
