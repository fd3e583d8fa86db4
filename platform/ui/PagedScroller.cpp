/*
 * Keeps a strip of pages in place through one number, offset_, which Layout turns into positions.
 * A drag, the glide tween and the resting case in LateUpdate take turns writing it, and dragging_
 * and glide_ tell which one is in charge. Ending a drag or calling ChangePage picks a page and
 * hands over to GlideTo. Awake settles the content and the current page before Start uses them for
 * the first layout.
 */
#include "platform/ui/PagedScroller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"

namespace ws {

void PagedScroller::Awake() {
  if (!content && transform().childCount() > 0) {
    GameObject& first = transform().GetChild(0)->gameObject();
    RectTransform* rt = first.GetComponent<RectTransform>();
    if (!rt) rt = first.AddComponent<RectTransform>();
    content = rt;
  }
  // Pages beside the current one are neither seen nor tapped.
  if (!GetComponent<RectMask>()) gameObject().AddComponent<RectMask>();
  // The inner max keeps the upper bound at 0 when there are no pages, since std::clamp needs its
  // low bound not to exceed the high one.
  current_ = std::clamp(startingPage, 0, std::max(0, pageCount() - 1));
}

void PagedScroller::Start() {
  // The starting page is placed directly, with no glide and no onPageChanged.
  offset_ = -static_cast<float>(current_) * PageWidth();
  Layout();
  // The listeners belong to the buttons, which may outlive the scroller, so each tests this Ref
  // before the call.
  Ref<PagedScroller> self(this);
  if (Button* b = nextButton.get())
    b->onClick.AddListener([self] {
      if (self) self->NextPage();
    });
  if (Button* b = previousButton.get())
    b->onClick.AddListener([self] {
      if (self) self->PreviousPage();
    });
}

int PagedScroller::pageCount() const {
  const RectTransform* c = content.get();
  return c ? c->transform().childCount() : 0;
}

float PagedScroller::PageWidth() const {
  const RectTransform* rt = GetComponent<RectTransform>();
  return rt ? rt->size().x : 0;
}

// Content and pages all stretch over their parent with the pivot on the left edge, so x alone
// places them. At width 300, page 2 sits at 600 and an offset of -600 brings it to 0.
void PagedScroller::Layout() {
  RectTransform* c = content.get();
  if (!c) return;
  const float w = PageWidth();
  c->anchorMin = {0, 0};
  c->anchorMax = {1, 1};
  c->pivot = {0, 0.5f};
  c->sizeDelta = {0, 0};
  c->anchoredPosition = {offset_, 0};
  Transform& t = c->transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& page = t.GetChild(i)->gameObject();
    RectTransform* prt = page.GetComponent<RectTransform>();
    if (!prt) prt = page.AddComponent<RectTransform>();
    prt->anchorMin = {0, 0};
    prt->anchorMax = {1, 1};
    prt->pivot = {0, 0.5f};
    prt->sizeDelta = {0, 0};
    prt->anchoredPosition = {static_cast<float>(i) * w, 0};
  }
}

void PagedScroller::LateUpdate() {
  // Follow a resized viewport while resting on a page.
  if (!dragging_ && !glide_.IsActive()) offset_ = -static_cast<float>(current_) * PageWidth();
  // Done each frame, so pages added or removed at run time are placed too.
  Layout();
}

// Starts from the present offset_, so it takes over from a drag or an earlier glide without a
// jump.
void PagedScroller::GlideTo(int page) {
  glide_.Kill();
  PagedScroller* self = this;
  glide_ = Tween::Float(
               *this, [self] { return self->offset_; },
               [self](float v) {
                 self->offset_ = v;
                 self->Layout();
               },
               -static_cast<float>(page) * PageWidth(), std::max(0.0f, transitionTime))
               .SetUnscaled();
}

void PagedScroller::ChangePage(int page) {
  if (page < 0 || page >= pageCount()) return;
  // Asking for the current page still glides the strip back into place but raises no event.
  // Listeners run after current_ is set, while the strip is only starting to move.
  const bool changed = page != current_;
  current_ = page;
  GlideTo(page);
  if (changed) onPageChanged.Invoke();
}

bool PagedScroller::OnPointerDown(PointerEventData&) { return isActiveAndEnabled(); }

void PagedScroller::OnBeginDrag(PointerEventData&) {
  // Otherwise the tween and the finger would both write offset_.
  glide_.Kill();
  dragging_ = true;
  dragStartOffset_ = offset_;
  dragStartTime_ = Time::unscaledTime();
}

void PagedScroller::OnDrag(PointerEventData& e) {
  if (!dragging_) return;
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1;
  const float w = PageWidth();
  // The delta is in screen pixels and the offset in canvas units: at scale 2, 30 pixels move the
  // strip by 15.
  offset_ += e.delta.x / scale;
  // A little give past the first and last page.
  const float lo = -static_cast<float>(std::max(0, pageCount() - 1)) * w - 0.2f * w;
  // With three pages 300 wide the offset stays between -660 and 60.
  offset_ = std::clamp(offset_, lo, 0.2f * w);
  Layout();
}

void PagedScroller::OnEndDrag(PointerEventData&) {
  if (!dragging_) return;
  dragging_ = false;
  const float w = PageWidth();
  const float moved = offset_ - dragStartOffset_;
  // The floor of a millisecond avoids dividing by zero when a drag starts and ends within one
  // frame.
  const float seconds = static_cast<float>(std::max(1e-3, Time::unscaledTime() - dragStartTime_));
  // This is the average speed of the whole drag, not the speed at release. Moving 40 units in 0.04
  // s gives 1000, which beats the default 800 though 40 is under the 60 that a 400-wide page asks
  // for.
  const bool flick = std::fabs(moved) / seconds >= flickSpeed;
  int target = current_;
  // The last test matters when a threshold is set to 0: a drag that ends where it began must not
  // turn a page.
  if (w > 0 && (std::fabs(moved) >= swipeThreshold * w || flick) && moved != 0)
    target = moved < 0 ? current_ + 1 : current_ - 1;
  // The target is counted from current_, so one drag turns at most one page; a short drag or one
  // past either end glides back.
  if (target >= 0 && target < pageCount() && target != current_)
    ChangePage(target);
  else
    GlideTo(current_);
}

void PagedScroller::Reflect(TypeBuilder<PagedScroller>& t) {
  t.Field("content", &PagedScroller::content);
  t.Field("startingPage", &PagedScroller::startingPage);
  t.Field("swipeThreshold", &PagedScroller::swipeThreshold);
  t.Field("flickSpeed", &PagedScroller::flickSpeed);
  t.Field("transitionTime", &PagedScroller::transitionTime);
  t.Field("nextButton", &PagedScroller::nextButton);
  t.Field("previousButton", &PagedScroller::previousButton);
  t.Field("onPageChanged", &PagedScroller::onPageChanged);
  t.Property("currentPage", &PagedScroller::currentPage, nullptr, kNotSerialized);
  t.Property("pageCount", &PagedScroller::pageCount, nullptr, kNotSerialized);
  t.Op("ChangePage", &PagedScroller::ChangePage);
  t.Op("NextPage", &PagedScroller::NextPage);
  t.Op("PreviousPage", &PagedScroller::PreviousPage);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::PagedScroller)
