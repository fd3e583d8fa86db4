/*
 * Runs a fishing chore in two steps, each started by an input axis and timed by a progress bar.
 * Start takes the buttons and the bar from the UI manager; without a bar the chore goes idle and
 * Update does nothing. A positive cast axis fills the bar, after which the reel button appears. A
 * positive reel axis empties the bar while the fish is pulled in, and OnFishCatch fires when the
 * bar's tween completes.
 */
#include "game/chores/Fishing.h"

#include "game/flow/Control.h"
#include "game/flow/UIManager.h"
#include "platform/animation/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/tween/PathTween.h"
#include "platform/tween/Tween.h"

namespace ws {

namespace {
// Returns null when the manager's list is too short to hold this control, so callers test the
// result.
GameObject* Group(const UIManager& ui, Control c) {
  const auto i = static_cast<size_t>(c);
  return i < ui.Controls.size() ? ui.Controls[i].get() : nullptr;
}

// A tween of the slider's value to `to` over `seconds`, with the default ease.
Tween BarTween(Slider& bar, float to, float seconds) {
  Slider* s = &bar;
  return Tween::Float(
      bar, [s] { return s->value(); }, [s](float v) { s->SetValue(v); }, to, seconds);
}
}  // namespace

void Fishing::Start() {
  // Without a UI manager the fields keep whatever values they already had, so a bar set through
  // reflection still works.
  if (UIManager* ui = UIManager::instance.get()) {
    castreel = Group(*ui, Control::FishingCast);
    catchreel = Group(*ui, Control::FishingReel);
    GameObject* bar = Group(*ui, Control::FishBar);
    Progress = bar ? bar->GetComponentInChildren<Slider>(true) : nullptr;
    if (castreel) castreel->SetActive(true);
  }
  if (!Progress) {
    Log::Error(gameObject().path() + " Fishing.Progress: no fish bar; the chore stays idle");
    idle_ = true;
  }
  // This does not make the chore idle: the bar still runs and the catch is still reported, only
  // the move is left out.
  if (fish && !reelpoint)
    Log::Error(gameObject().path() + " Fishing.reelpoint: empty; the fish is not pulled in");
}

void Fishing::Update() {
  if (idle_) return;
  cast = Input::GetAxis(caststr);
  reel = Input::GetAxis(reelstr);
  if (cast > 0) {
    if (castreel) castreel->SetActive(false);
    WaitToCatchFish(Progress ? Progress->maxValue() : 0, catchreel);
  }
  if (reel > 0) {
    if (catchreel) catchreel->SetActive(false);
    WaitToReelFish(0, catchreel);
  }
}

void Fishing::WaitToCatchFish(float value, Ref<GameObject> btn) {
  if (!Progress) return;
  // The reel button is shown only once the bar has reached its target, Time_to_catch after the
  // tween starts.
  BarTween(*Progress, value, Time_to_catch).OnComplete([btn] {
    if (btn) btn->SetActive(true);
  });
}

void Fishing::WaitToReelFish(float value, Ref<GameObject> /*btn*/) {
  if (!Progress) return;
  if (fish) {
    // The fish's own path is stopped first, so that it does not compete with the move to the reel
    // point. That move lasts as long as the bar's tween, so both end together.
    if (auto* path = fish->GetComponent<PathTween>()) path->Stop();
    if (reelpoint) Tween::Move(*fish, reelpoint->position(), Time_to_catch);
    if (auto* anim = fish->GetComponent<Animation>()) anim->Play("FishSkeleton|outwater");
  }
  // The completion action runs later, so it holds a Ref and tests it before raising the event.
  Ref<Fishing> self = this;
  BarTween(*Progress, value, Time_to_catch).OnComplete([self] {
    if (self) self->OnFishCatch.Invoke();
  });
}

void Fishing::Reflect(TypeBuilder<Fishing>& t) {
  t.Field("castreel", &Fishing::castreel);
  t.Field("catchreel", &Fishing::catchreel);
  t.Field("Progress", &Fishing::Progress);
  t.Field("Time_to_catch", &Fishing::Time_to_catch);
  t.Field("fish", &Fishing::fish);
  t.Field("reelpoint", &Fishing::reelpoint);
  t.Field("cast", &Fishing::cast);
  t.Field("reel", &Fishing::reel);
  t.Field("caststr", &Fishing::caststr);
  t.Field("reelstr", &Fishing::reelstr);
  t.Field("OnFishCatch", &Fishing::OnFishCatch);
}

WORKSITE_COMPONENT(Fishing)

}  // namespace ws
