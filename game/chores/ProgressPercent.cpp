/*
 * Start looks up the slider and its label once; LateUpdate compares the bar's value with the last
 * one shown and rewrites the text only on a change.
 */
#include "game/chores/ProgressPercent.h"

#include "game/flow/Control.h"
#include "game/flow/FlowUi.h"
#include "game/flow/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ws {

void ProgressPercent::Start() {
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  const auto group = static_cast<size_t>(Control::ProgressBar);
  GameObject* bar = group < ui->Controls.size() ? ui->Controls[group].get() : nullptr;
  bar_ = bar ? bar->GetComponentInChildren<Slider>(true) : nullptr;
  if (!bar_) return;
  Transform& t = bar_->transform();
  // The child count is checked first, so a slider without children leaves the label empty.
  label_ = t.childCount() > 0 ? t.GetChild(0)->GetComponent<Text>() : nullptr;
}

void ProgressPercent::LateUpdate() {
  // As `shown_` begins at -1, a bar standing at 0 still gets its first label. Running in
  // LateUpdate picks up changes made in the same frame's Update.
  if (!bar_ || !label_ || bar_->value() == shown_) return;
  shown_ = bar_->value();
  label_->text = flow::Percent(bar_->normalizedValue());
}

void ProgressPercent::Reflect(TypeBuilder<ProgressPercent>&) {}

WORKSITE_COMPONENT(ProgressPercent)

}  // namespace ws
