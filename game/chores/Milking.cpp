/*
 * Held time in `t` is the source of progress: Update turns it into a share, passes it through the
 * bar if there is one, and takes the label and the end of the chore from the value read back.
 * Start prepares the bar and label, but Update copes without either.
 */
#include "game/chores/Milking.h"

#include <algorithm>
#include <string>

#include "game/flow/Control.h"
#include "game/flow/MissionAI.h"
#include "game/flow/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace ws {

void Milking::Start() {
  if (!RequiredSet(*this)) {
    idle_ = true;
    return;
  }
  UIManager* ui = UIManager::instance.get();
  // Without a screen manager, a slider and label set in the scene stay in use, with their own
  // range and value.
  if (!ui) return;
  const auto group = static_cast<size_t>(Control::ProgressBar);
  // The size check comes before the index, so a shorter Controls list gives no bar.
  GameObject* bar = group < ui->Controls.size() ? ui->Controls[group].get() : nullptr;
  if (bar) {
    bar->SetActive(true);
    progress = bar->GetComponentInChildren<Slider>(true);
  }
  if (MissionAI::instance) progresstext = MissionAI::instance->progresstext;
  if (progress) {
    progress->SetMinValue(0);
    progress->SetMaxValue(1);
    progress->SetValue(0);
  }
}

void Milking::Update() {
  if (idle_) return;
  input = Input::GetAxis(str);
  if (input <= 0) {
    if (animator) animator->SetBool(str, false);
    return;
  }
  if (animator) animator->SetBool(str, true);
  t += Time::deltaTime();
  // The bar's own value and maximum decide, so a scene bar of another range still
  // shows a true share; without a bar the held share decides alone.
  const float share = milkingtime > 0 ? std::clamp(t / milkingtime, 0.0f, 1.0f) : 1.0f;
  // Example: 2.5 s held of 5 gives share 0.5, and a 0..1 bar shows "50%".
  float value = share, max = 1;
  if (progress) {
    progress->SetValue(share);
    value = progress->value();
    max = progress->maxValue();
  }
  // Skipping a zero maximum avoids dividing by it; the cast drops the fraction, so 0.429 reads
  // "42%".
  if (progresstext && max != 0)
    progresstext->text = std::to_string(static_cast<int>(value / max * 100)) + "%";
  if (value >= 0.99f) {
    // Disabled before the event, so a handler that enables the component again has the last word.
    SetEnabled(false);
    MilkingDone.Invoke();
  }
}

void Milking::Reflect(TypeBuilder<Milking>& t) {
  t.Field("animator", &Milking::animator, kRequired);
  t.Field("input", &Milking::input);
  t.Field("str", &Milking::str);
  t.Field("progress", &Milking::progress);
  t.Field("progresstext", &Milking::progresstext);
  t.Field("milkingtime", &Milking::milkingtime);
  t.Field("MilkingDone", &Milking::MilkingDone);
  t.Field("t", &Milking::t);
}

WORKSITE_COMPONENT(Milking)

}  // namespace ws
