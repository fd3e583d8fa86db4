/*
 * Routes pointer events to UI handlers, or to the look movement when no element is hit. Queued
 * events pass through Process, which offers each to the filter and then hands it to Down, Move or
 * Up. Down decides who owns the pointer and stores that under its id in the shared state; later
 * moves and the release follow this record instead of searching for a new owner. Raycast serves
 * both the routing and Reaches, so a query about a button agrees with what a press there would
 * hit.
 */
#include "platform/ui/EventSystem.h"

#include <cmath>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace ws {

namespace {

struct Pointer {
  Vector2 pressPosition{0, 0};
  Vector2 last{0, 0};
  Ref<Component> press;  // handler that took the press
  Ref<Component> drag;   // handler that takes (or would take) drags
  Ref<GameObject> pressObject;
  bool dragging = false;
  bool look = false;  // went down on no UI element
};

struct State {
  std::vector<PointerEvent> queue;
  std::map<int, Pointer> pointers;
  Vector2 look{0, 0};
  int64_t lookFrame = -1;
  float dragThreshold = 10;
};

State& S() {
  static State s;
  return s;
}

EventSystem::PointerFilter& Filter() {
  static EventSystem::PointerFilter filter;
  return filter;
}

PointerHandler* AsHandler(Component* c) {
  // Handlers are looked up through here again at each use, so one that was disabled during a hold
  // gets no further calls.
  if (!c || !c->isActiveAndEnabled() || c->IsDestroying()) return nullptr;
  return dynamic_cast<PointerHandler*>(c);
}

bool IsSelfOrBelow(const GameObject* object, const GameObject* top) {
  if (!object || !top) return false;
  for (const Transform* t = &object->transform(); t; t = t->parent())
    if (&t->gameObject() == top) return true;
  return false;
}

PointerEventData Data(int id, const Pointer& p, Vector2 position, Vector2 delta) {
  PointerEventData d;
  d.pointerId = id;
  d.position = position;
  d.pressPosition = p.pressPosition;
  d.delta = delta;
  d.pressed = p.pressObject.get();
  return d;
}

void AddLook(Vector2 delta) {
  State& s = S();
  // The total belongs to one frame: the first movement in a new frame restarts it, and further
  // ones add up, so moves of 3 and 4 pixels give 7.
  if (s.lookFrame != Time::frameCount()) {
    s.look = {0, 0};
    s.lookFrame = Time::frameCount();
  }
  s.look += delta;
}

void Down(int id, Vector2 pos) {
  State& s = S();
  Pointer p;
  p.pressPosition = p.last = pos;
  Graphic* hit = EventSystem::Raycast(pos);
  if (hit && id == kLookOnlyPointerId) return;  // its moves and release find nothing
  if (!hit) {
    p.look = true;
    s.pointers[id] = p;
    return;
  }
  PointerEventData d = Data(id, p, pos, {0, 0});
  // Climbs from the hit element until both roles are filled. They may go to different handlers: a
  // button can take the press while an ancestor takes the drags.
  for (Transform* t = &hit->transform(); t && !(p.press && p.drag); t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      PointerHandler* h = AsHandler(c.get());
      if (!h) continue;
      if (!p.press) {
        // Set before the call so that the handler sees its own object as the pressed one.
        d.pressed = &t->gameObject();
        if (h->OnPointerDown(d)) {
          p.press = c.get();
          p.pressObject = &t->gameObject();
        }
      }
      if (!p.drag && h->WantsDrag()) p.drag = c.get();
    }
  }
  // Stored even when no handler took the press or the drag: the pointer still counts as over the
  // UI, and its movement doesn't feed the look.
  s.pointers[id] = p;
  Pointer& stored = s.pointers[id];
  // A handler that took the press and wants drags follows the pointer at once.
  if (stored.press && stored.press.get() == stored.drag.get()) {
    stored.dragging = true;
    if (PointerHandler* h = AsHandler(stored.drag.get())) {
      PointerEventData e = Data(id, stored, pos, {0, 0});
      h->OnBeginDrag(e);
    }
  }
}

void Move(int id, Vector2 pos) {
  State& s = S();
  auto it = s.pointers.find(id);
  if (it == s.pointers.end()) return;
  Pointer& p = it->second;
  Vector2 delta = pos - p.last;
  p.last = pos;
  if (p.look) {
    AddLook(delta);
    return;
  }
  if (p.dragging) {
    if (PointerHandler* h = AsHandler(p.drag.get())) {
      PointerEventData e = Data(id, p, pos, delta);
      h->OnDrag(e);
    }
    return;
  }
  PointerHandler* dragger = AsHandler(p.drag.get());
  // Distance is measured from the press position, not the last move, so slow movement adds up. At
  // a threshold of 10, an offset of (6, 8) has length 10 and starts the drag.
  if (!dragger || glm::length(pos - p.pressPosition) < s.dragThreshold) return;
  // The swipe goes to the drag handler above; the press ends without a click.
  if (PointerHandler* h = AsHandler(p.press.get())) {
    PointerEventData e = Data(id, p, pos, delta);
    h->OnPointerUp(e, false);
  }
  // Without this, Up would find the press handler and send it a second release, perhaps with a
  // click.
  p.press.reset();
  p.dragging = true;
  // The first drag delta covers the whole way from the press, so the travel spent reaching the
  // threshold isn't lost.
  PointerEventData e = Data(id, p, pos, pos - p.pressPosition);
  dragger->OnBeginDrag(e);
  dragger->OnDrag(e);
}

void Up(int id, Vector2 pos, bool cancelled) {
  State& s = S();
  auto it = s.pointers.find(id);
  if (it == s.pointers.end()) return;
  // Copied and erased before any handler runs, so handlers already see the pointer as up, and a
  // call from them that changes the map can't invalidate the record in use.
  Pointer p = it->second;
  s.pointers.erase(it);
  if (p.look) {
    AddLook(pos - p.last);
    return;
  }
  PointerEventData e = Data(id, p, pos, pos - p.last);
  if (PointerHandler* h = AsHandler(p.press.get())) {
    // A cancelled pointer hits nothing, so its handler gets the release but no click.
    Graphic* hit = cancelled ? nullptr : EventSystem::Raycast(pos);
    // Landing on a child counts too, such as a label inside the button that took the press.
    bool over = hit && IsSelfOrBelow(&hit->gameObject(), p.pressObject.get());
    h->OnPointerUp(e, over);
    if (over) h->OnPointerClick(e);
  }
  // Comes after the release and click, so a handler holding both roles gets its drag end last.
  if (p.dragging)
    if (PointerHandler* h = AsHandler(p.drag.get())) h->OnEndDrag(e);
}

}  // namespace

namespace EventSystem {

void Queue(const PointerEvent& e) {
  UiSystem::EnsureHooks();
  S().queue.push_back(e);
}

void Process(const PointerEvent& event) {
  // The filter may rewrite the event, so it works on a copy and the switch below acts on the
  // result.
  PointerEvent e = event;
  if (Filter() && Filter()(e)) return;
  switch (e.phase) {
    case PointerPhase::Down:
      // Closing the old press as cancelled gives its handler a release without a click before the
      // new press replaces the record.
      if (S().pointers.count(e.pointerId)) Up(e.pointerId, e.position, true);  // a lost release
      Down(e.pointerId, e.position);
      break;
    case PointerPhase::Move:
      Move(e.pointerId, e.position);
      break;
    case PointerPhase::Up:
      Up(e.pointerId, e.position, false);
      break;
    case PointerPhase::Cancel:
      Up(e.pointerId, e.position, true);
      break;
  }
}

void SetPointerFilter(PointerFilter filter) { Filter() = std::move(filter); }

namespace {
CoverTest& Cover() {
  static CoverTest test;
  return test;
}
}  // namespace

void SetCoverTest(CoverTest test) { Cover() = std::move(test); }
bool IsCovered(Vector2 screen) { return Cover() && Cover()(screen); }

void ProcessQueued() {
  // The queue is emptied before handling, so events queued by a handler wait for the next call
  // instead of growing the vector being looped over.
  auto events = std::move(S().queue);
  S().queue.clear();
  for (const PointerEvent& e : events) Process(e);
}

Graphic* Raycast(Vector2 screen) {
  Graphic* top = nullptr;
  UiSystem::ForEachDrawn([&](const UiSystem::Drawn& d) {
    if (!d.graphic->raycastTarget || !d.blocksRaycasts || d.opacity <= 0) return;
    if (!d.screenRect.Contains(screen) || (d.clipped && !d.clip.Contains(screen))) return;
    // Elements are visited in drawing order, so each later match overwrites the earlier one and
    // the topmost is left at the end.
    top = d.graphic;
  });
  return top;
}

bool Reaches(const GameObject& go, std::string* why) {
  auto no = [&](std::string reason) {
    if (why) *why = go.path() + " " + reason;
    return false;
  };
  if (!go.activeInHierarchy()) return no("is not active");
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && !c->enabled())
      return no("is on a disabled canvas");
  const GroupState g = GroupStateOf(go);
  if (g.alpha <= 0 || !g.blocksRaycasts) return no("cannot be touched (canvas group)");
  const RectTransform* rect = go.GetComponent<RectTransform>();
  if (!rect) return no("has no RectTransform");
  const Vector2 centre = rect->screenRect().center();
  // Asked separately because Raycast knows only the drawn UI elements, not what lies above every
  // canvas.
  if (IsCovered(centre)) return no("is covered by an ad");
  const Graphic* hit = Raycast(centre);
  // A hit on something inside the object is enough, since a press climbs from the hit element to
  // its ancestors.
  if (hit && IsSelfOrBelow(&hit->gameObject(), &go)) return true;
  if (!hit) return no("is not under a finger at its centre (off screen?)");
  return no("is under " + hit->gameObject().path());
}

std::vector<Graphic*> RaycastAll(Vector2 screen) {
  std::vector<Graphic*> hits;
  UiSystem::ForEachDrawn([&](const UiSystem::Drawn& d) {
    if (!d.graphic->raycastTarget || !d.blocksRaycasts || d.opacity <= 0) return;
    if (!d.screenRect.Contains(screen) || (d.clipped && !d.clip.Contains(screen))) return;
    hits.push_back(d.graphic);
  });
  // Hits were collected bottom to top; the reverse iterators return them topmost first.
  return {hits.rbegin(), hits.rend()};
}

Vector2 lookDelta() {
  const State& s = S();
  // A total left from an earlier frame reads as zero, so the look stops when the pointer rests.
  return s.lookFrame == Time::frameCount() ? s.look : Vector2{0, 0};
}

std::vector<LookPointer> lookPointers() {
  std::vector<LookPointer> out;
  for (const auto& [id, p] : S().pointers)  // a map: ascending ids
    if (p.look) out.push_back({id, p.last});
  return out;
}

int pointerCount() { return static_cast<int>(S().pointers.size()); }
bool IsPointerDown(int id) { return S().pointers.count(id) > 0; }
bool IsPointerOverUi(int id) {
  auto it = S().pointers.find(id);
  // False both for an unknown id and for a look pointer.
  return it != S().pointers.end() && !it->second.look;
}

float dragThreshold() { return S().dragThreshold; }
void SetDragThreshold(float pixels) { S().dragThreshold = pixels; }

void Reset() {
  State& s = S();
  s.queue.clear();
  s.pointers.clear();
  s.look = {0, 0};
  s.lookFrame = -1;
}

}  // namespace EventSystem
}  // namespace ws
