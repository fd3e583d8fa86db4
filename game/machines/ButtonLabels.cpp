/*
 * Swaps button texts for the component's lifetime: Start saves each Text with its old string in
 * kept_ before writing the label, and OnDestroy writes the saved strings back.
 */
#include "game/machines/ButtonLabels.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ws {

void ButtonLabels::Start() {
  if (buttons.size() != labels.size())
    Log::Error(gameObject().path() + " ButtonLabels: " + std::to_string(buttons.size()) +
               " buttons for " + std::to_string(labels.size()) +
               " labels; the extra ones are left");
  // With 3 buttons and 2 labels n is 2, so the third button keeps its own text.
  const size_t n = std::min(buttons.size(), labels.size());
  for (size_t i = 0; i < n; ++i) {
    GameObject* button = buttons[i].empty() ? nullptr : GameObject::FindByPath(buttons[i]);
    Transform* label = button ? button->transform().Find("Label") : nullptr;
    Text* text = label ? label->gameObject().GetComponent<Text>() : nullptr;
    if (!text) continue;
    kept_.push_back({text, text->text});
    text->text = labels[i];
  }
}

// Newest first, so a button named twice gets its first text back.
void ButtonLabels::OnDestroy() {
  // A button reading T, listed twice with labels A and B, leaves T, A in kept_; walking backwards
  // writes A, then T.
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
    if (it->text) it->text->text = it->before;
  kept_.clear();
}

void ButtonLabels::Reflect(TypeBuilder<ButtonLabels>& t) {
  t.Field("buttons", &ButtonLabels::buttons);
  t.Field("labels", &ButtonLabels::labels);
}

WORKSITE_COMPONENT(ButtonLabels)

}  // namespace ws
