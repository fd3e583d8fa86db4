#include "game/machines/ButtonRelay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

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
}

void ButtonRelay::Update() {
  // While time stands still (pause, end screens) a panel covers the controls: no release.
  if (key == KeyCode::None || Time::timeScale() == 0 || !Input::GetKeyDown(key)) return;
  if (bound_)
    bound_->Click();  // does nothing while its group is hidden
  else
    onClick.Invoke();
}

void ButtonRelay::OnDestroy() {
  if (bound_) bound_->onClick.RemoveListener(listener_);
}

void ButtonRelay::Reflect(TypeBuilder<ButtonRelay>& t) {
  t.Field("button", &ButtonRelay::button);
  t.Field("key", &ButtonRelay::key);
  t.Field("onClick", &ButtonRelay::onClick);
}

WORKSITE_COMPONENT(ButtonRelay)

}  // namespace ws
