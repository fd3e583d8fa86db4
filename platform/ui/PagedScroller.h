// A horizontal strip of pages seen through the scroller's rectangle, one page at a
// time. The pages are the children of `content`; the scroller lays them out side by
// side, one viewport wide each. The player swipes (a drag further than swipeThreshold
// of a page width, or a quick flick, turns one page) or presses the next/previous
// buttons; code calls ChangePage. A page outside 0..pageCount-1 is ignored.
//
// currentPage changes at once; the strip then glides there over transitionTime of
// unscaled time (it moves while the game is frozen).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace ws {

class PagedScroller : public Component, public PointerHandler {
 public:
  Ref<RectTransform> content;  // parent of the pages; default: the first child
  int startingPage = 0;
  float swipeThreshold = 0.15f;  // of a page width
  float flickSpeed = 800;        // canvas units per second that turn a page whatever the distance
  float transitionTime = 0.25f;  // seconds, unscaled
  Ref<Button> nextButton;
  Ref<Button> previousButton;
  GameEvent onPageChanged;

  int currentPage() const { return current_; }
  int pageCount() const;
  // Goes to `page`; out of range does nothing.
  void ChangePage(int page);
  void NextPage() { ChangePage(current_ + 1); }
  void PreviousPage() { ChangePage(current_ - 1); }

  static void Reflect(TypeBuilder<PagedScroller>& t);

  bool OnPointerDown(PointerEventData& e) override;
  bool WantsDrag() const override { return true; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

  // Content offset in canvas units (0 on page 0, -pageWidth on page 1...).
  float offset() const { return offset_; }

 private:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  float PageWidth() const;
  void Layout();
  void GlideTo(int page);

  int current_ = 0;
  float offset_ = 0;
  bool dragging_ = false;
  float dragStartOffset_ = 0;
  double dragStartTime_ = 0;
  Tween glide_;
};

}  // namespace ws
