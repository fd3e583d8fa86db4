/*
 * Drives a panel's visibility from one number, progress_, between 0 hidden and 1 shown. Show and
 * Hide set the state and start a tween on it; each step goes through Apply, which derives alpha,
 * position and scale from the rest values, and Finish settles the end state. The rest values must
 * be captured before the first Apply changes them. switching_ marks the panel's own SetActive
 * calls so that OnEnable and OnDisable leave the state alone.
 */
#include "platform/ui/Panel.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace ws {

void PanelAnimation::Reflect(TypeBuilder<PanelAnimation>& t) {
  t.Field("fade", &PanelAnimation::fade);
  t.Field("scale", &PanelAnimation::scale);
  t.Field("slide", &PanelAnimation::slide);
  t.Field("duration", &PanelAnimation::duration);
  t.Field("ease", &PanelAnimation::ease);
  t.Field("scaleFrom", &PanelAnimation::scaleFrom);
}

void Panel::Awake() {
  CaptureRest();
  state_ = PanelState::Shown;  // woken means active: the panel starts visible
  progress_ = 1;
}

// Runs once, because a second capture during an animation would take a half-faded or shifted panel
// for its resting look. Later outside changes to alpha, position or scale are overwritten by the
// next Apply.
void Panel::CaptureRest() {
  if (captured_) return;
  captured_ = true;
  CanvasGroup* g = GetComponent<CanvasGroup>();
  if (!g) g = gameObject().AddComponent<CanvasGroup>();
  restAlpha_ = g->alpha;
  if (const RectTransform* rt = GetComponent<RectTransform>()) restPosition_ = rt->anchoredPosition;
  restScale_ = transform().localScale();
}

// A channel the animation doesn't use is put back to its rest value, so reversing into a different
// animation leaves no stray offset or scale.
void Panel::Apply(float p, const PanelAnimation& anim) {
  if (CanvasGroup* g = GetComponent<CanvasGroup>())
    g->alpha = anim.fade ? restAlpha_ * std::fmax(0.0f, p) : restAlpha_;
  if (RectTransform* rt = GetComponent<RectTransform>()) {
    Vector2 offset{0, 0};
    if (anim.slide != SlideFrom::None) {
      // Slide by the parent's size, so the hidden panel sits just off the parent's edge.
      Vector2 size = rt->size();
      ElementPlacement parent;
      if (const Transform* pt = transform().parent(); pt && PlaceElement(pt->gameObject(), parent))
        size = parent.localRect.size();
      switch (anim.slide) {
        case SlideFrom::Left:
          offset = {-size.x, 0};
          break;
        case SlideFrom::Right:
          offset = {size.x, 0};
          break;
        case SlideFrom::Top:
          offset = {0, size.y};
          break;
        case SlideFrom::Bottom:
          offset = {0, -size.y};
          break;
        case SlideFrom::None:
          break;
      }
    }
    // Sliding from the left in an 800-wide parent, p = 0.25 gives an offset of -600.
    rt->anchoredPosition = restPosition_ + (1 - p) * offset;
  }
  // With scaleFrom 0.5, p = 0.5 gives 0.75; z keeps its rest scale.
  float s = anim.scale ? anim.scaleFrom + (1 - anim.scaleFrom) * p : 1;
  transform().SetLocalScale({restScale_.x * s, restScale_.y * s, restScale_.z});
}

void Panel::Animate(float to, const PanelAnimation& anim, bool showing) {
  tween_.Kill();
  Panel* self = this;
  // Points at the settings instead of copying them, so `anim` must outlive the tween; the callers
  // pass the panel's own members.
  const PanelAnimation* a = &anim;
  // Time shrinks with the distance left: turning back at 0.4 towards 1 with a duration of 0.25
  // takes 0.15 s.
  const float duration = std::fabs(to - progress_) * std::fmax(0.0f, anim.duration);
  tween_ = Tween::Float(
               *this, [self] { return self->progress_; },
               [self, a](float v) {
                 self->progress_ = v;
                 self->Apply(v, *a);
               },
               to, duration)
               .SetUnscaled()
               .SetEase(anim.ease)
               .OnComplete([self, showing] { self->Finish(showing); });
}

void Panel::Finish(bool showing) {
  if (showing) {
    state_ = PanelState::Shown;
    progress_ = 1;
    Apply(1, showAnimation);
    onShowFinished.Invoke();
    return;
  }
  // State and progress are final before the object goes inactive and before listeners run.
  state_ = PanelState::Hidden;
  progress_ = 0;
  switching_ = true;
  gameObject().SetActive(false);
  switching_ = false;
  onHideFinished.Invoke();
}

void Panel::Show() {
  CaptureRest();
  // Read before activation, since Awake may run during it and set the state to Shown and progress_
  // to 1.
  const bool wasHidden = state_ == PanelState::Hidden || !gameObject().activeSelf();
  if (!gameObject().activeSelf()) {
    switching_ = true;
    gameObject().SetActive(true);
    switching_ = false;
  }
  if (wasHidden) progress_ = 0;
  // Puts the panel at its starting look at once, so it isn't seen at rest before the tween's first
  // step.
  Apply(progress_, showAnimation);
  if (CanvasGroup* g = GetComponent<CanvasGroup>()) g->interactable = true;
  state_ = PanelState::Showing;
  Animate(1, showAnimation, true);
  onShowStarted.Invoke();
}

void Panel::Hide() {
  // Only the Hidden state stops here; a second Hide during a hide carries on from the current
  // progress and raises onHideStarted again.
  if (state_ == PanelState::Hidden) return;
  CaptureRest();
  state_ = PanelState::Hiding;
  if (CanvasGroup* g = GetComponent<CanvasGroup>()) g->interactable = false;
  Apply(progress_, hideAnimation);
  Animate(0, hideAnimation, false);
  onHideStarted.Invoke();
}

void Panel::OnEnable() {
  if (switching_ || state_ != PanelState::Hidden) return;
  // Switched on directly (not through Show): visible at once.
  state_ = PanelState::Shown;
  progress_ = 1;
  // A finished Hide left the group not interactable, and Show, which normally undoes that, was
  // bypassed.
  if (CanvasGroup* g = GetComponent<CanvasGroup>()) g->interactable = true;
  Apply(1, showAnimation);
}

void Panel::OnDisable() {
  // Only the panel's own object being switched off hides it; a parent going inactive
  // leaves the panel's state for when the parent comes back.
  if (switching_ || gameObject().activeSelf() || IsDestroying()) return;
  // Stops a running animation from reaching Finish later; a direct switch-off raises no events.
  tween_.Kill();
  state_ = PanelState::Hidden;
  progress_ = 0;
}

// The tween's callbacks hold a raw pointer to this panel.
void Panel::OnDestroy() { tween_.Kill(); }

void Panel::Reflect(TypeBuilder<Panel>& t) {
  t.Field("showAnimation", &Panel::showAnimation);
  t.Field("hideAnimation", &Panel::hideAnimation);
  t.Field("onShowStarted", &Panel::onShowStarted);
  t.Field("onShowFinished", &Panel::onShowFinished);
  t.Field("onHideStarted", &Panel::onHideStarted);
  t.Field("onHideFinished", &Panel::onHideFinished);
  t.Property("state", &Panel::state, nullptr, kNotSerialized);
  t.Property("isShown", &Panel::isShown, nullptr, kNotSerialized);
  t.Op("Show", &Panel::Show);
  t.Op("Hide", &Panel::Hide);
}

}  // namespace ws

WORKSITE_RECORD(ws::PanelAnimation)
WORKSITE_COMPONENT(ws::Panel)
