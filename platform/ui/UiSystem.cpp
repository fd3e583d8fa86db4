/*
 * Walks the canvases in sorting order and reports the graphics it reaches with their pixel
 * rectangles, clip, opacity and tint. ForEachDrawn sorts root and override-sorting canvases into
 * layers and sends a Walker down through them; BuildDrawList emits what is reported into the draw
 * list and adds the world markers last. EnsureHooks ties this to the frame: queued pointer events
 * are handled in the input phase, and OnEndOfFrame builds the list. State kept between frames
 * holds the hook flags and the textures that recent lists use.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/WorldMarkerOverlay.h"

namespace ws {

namespace ui_detail {
void DrawWorldMarkers(UiEmitter& out);
}

namespace {

struct State {
  bool hooked = false;
  // Stays set across engine resets, unlike hooked, so the reset hook is added once while the frame
  // hooks are added again.
  bool resetHookAdded = false;
  // Textures of the last two built lists: the renderer draws the newer one, captures
  // between frames may still read the older one.
  std::vector<std::shared_ptr<const Texture>> keepAlive[2];
  int generation = 0;
};

State& S() {
  static State s;
  return s;
}

// Rectangles that don't meet give zero size instead of a negative one: 0..10 and 20..30 give x =
// 20, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

enum KindBits : uint8_t {
  kRect = 1,
  kCanvas = 2,
  kGroup = 4,
  kGraphic = 8,
  kButton = 16,
  kMask = 32
};

// What a component is to the UI walk, found once per reflected type (dynamic casts
// per component and frame would dominate the walk).
uint8_t KindOf(Component& c) {
  static std::unordered_map<const TypeInfo*, uint8_t> kinds;
  const TypeInfo* type = &c.type();
  auto it = kinds.find(type);
  if (it != kinds.end()) return it->second;
  uint8_t k = 0;
  if (dynamic_cast<RectTransform*>(&c)) k |= kRect;
  if (dynamic_cast<Canvas*>(&c)) k |= kCanvas;
  if (dynamic_cast<CanvasGroup*>(&c)) k |= kGroup;
  if (dynamic_cast<Graphic*>(&c)) k |= kGraphic;
  if (dynamic_cast<Button*>(&c)) k |= kButton;
  if (dynamic_cast<RectMask*>(&c)) k |= kMask;
  kinds.emplace(type, k);
  return k;
}

// Passed by value down the walk, so what an object changes reaches its descendants but not its
// siblings.
struct WalkState {
  Rect rect;      // element space of the current parent
  UiSpace space;  // its mapping into root canvas units
  float alpha = 1;
  bool interactable = true;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
  float pressScale = 1;  // a held button above shrinks what it draws about pressCentre
  Vector2 pressCentre;   // pixels
};

struct Walker {
  const Canvas* root;
  float scale;
  Vector2 origin;
  int order;
  const std::function<void(const UiSystem::Drawn&)>* fn;

  Rect ToScreen(const Rect& canvasRect) const {
    return {origin.x + canvasRect.x * scale, origin.y + canvasRect.y * scale,
            canvasRect.width * scale, canvasRect.height * scale};
  }

  // Gathers the object's UI parts, places it, applies its group and button state, reports its
  // graphics and then visits its children, so children come after their parent in drawing order.
  void Visit(GameObject& go, WalkState s, bool isLayerRoot) {
    if (!go.activeInHierarchy()) return;
    // One pass over the components sorts out the UI parts of this object.
    const RectTransform* rt = nullptr;
    const CanvasGroup* group = nullptr;
    const RectMask* mask = nullptr;
    Component* graphics[8];
    int graphicCount = 0;
    Button* buttons[4];
    int buttonCount = 0;
    for (const auto& owned : go.components()) {
      Component* c = owned.get();
      const uint8_t kind = KindOf(*c);
      if (!kind || c->IsDestroying()) continue;
      if ((kind & kCanvas) && !isLayerRoot) {
        const Canvas* canvas = static_cast<const Canvas*>(c);
        // Leaving here drops the whole subtree. Nothing of it has been reported yet, and
        // ForEachDrawn starts a separate walk for an enabled canvas with overrideSorting.
        if (!canvas->enabled() || canvas->overrideSorting) return;  // hidden, or a layer of its own
      }
      if (kind & kRect) rt = static_cast<const RectTransform*>(c);
      if ((kind & kGroup) && c->enabled()) group = static_cast<const CanvasGroup*>(c);
      if ((kind & kMask) && c->enabled()) mask = static_cast<const RectMask*>(c);
      // The arrays are fixed: graphics past the eighth and buttons past the fourth are ignored.
      if ((kind & kGraphic) && c->enabled() && graphicCount < 8) graphics[graphicCount++] = c;
      if ((kind & kButton) && buttonCount < 4) buttons[buttonCount++] = static_cast<Button*>(c);
    }
    // ForEachDrawn has already set a layer root's rect and mapping, so laying it out here would
    // apply its placement twice.
    if (rt && !isLayerRoot) {
      RectLayoutInput in{rt->anchorMin,        rt->anchorMax, rt->pivot,
                         rt->anchoredPosition, rt->sizeDelta, Vector2(go.transform().localScale())};
      RectLayoutResult r = LayoutRect(in, s.rect, s.space);
      s.rect = r.localRect;
      s.space = r.space;
    }
    if (group) {
      // Reset before the group's own values: with 0.5 above and 0.8 here alpha becomes 0.4, or 0.8
      // when parents are ignored.
      if (group->ignoreParentGroups) s.alpha = 1, s.interactable = true, s.blocks = true;
      s.alpha *= group->alpha;
      s.interactable = s.interactable && group->interactable;
      s.blocks = s.blocks && group->blocksRaycasts;
    }
    const Rect screen = ToScreen(s.space.Apply(s.rect));
    // A held button draws itself and its children shrunk about its centre; touches
    // still use the layout.
    for (int i = 0; i < buttonCount && s.pressScale == 1; ++i)
      if (buttons[i]->isPressed() && buttons[i]->pressedScale > 0) {
        // The loop stops once pressScale differs from 1, so a held button above sets scale and
        // centre for everything below it.
        s.pressScale = buttons[i]->pressedScale;
        s.pressCentre = screen.center();
      }
    // Centre 100 and scale 0.9 move x = 60, width 80 to x = 64, width 72.
    const Rect drawn = s.pressScale == 1
                           ? screen
                           : Rect{s.pressCentre.x + (screen.x - s.pressCentre.x) * s.pressScale,
                                  s.pressCentre.y + (screen.y - s.pressCentre.y) * s.pressScale,
                                  screen.width * s.pressScale, screen.height * s.pressScale};
    // Selectables tint their graphic before it draws.
    for (int i = 0; i < buttonCount; ++i)
      if (Graphic* g = buttons[i]->graphic()) g->stateTint = buttons[i]->stateColor(s.interactable);
    for (int i = 0; i < graphicCount; ++i) {
      Graphic* g = static_cast<Graphic*>(graphics[i]);
      UiSystem::Drawn d;
      d.graphic = g;
      d.screenRect = screen;
      d.drawRect = drawn;
      d.sortingOrder = order;
      d.clipped = s.clipped;
      d.clip = s.clip;
      d.opacity = s.alpha;
      d.blocksRaycasts = s.blocks;
      d.tint = g->stateTint;
      d.scaleFactor = scale;
      (*fn)(d);
    }
    // Applied after the object's own graphics, so a mask clips its descendants and not itself.
    // Nested masks intersect.
    if (mask) {
      s.clip = s.clipped ? Intersect(s.clip, screen) : screen;
      s.clipped = true;
    }
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) Visit(t.GetChild(i)->gameObject(), s, false);
  }
};

void OnEndOfFrame() {
  State& s = S();
  // The slot flipped to holds textures from the end-of-frame build before last; the slot of the
  // latest list stays untouched.
  s.generation ^= 1;
  s.keepAlive[s.generation].clear();
  UiSystem::BuildDrawList(UiDrawList::Current());
}

}  // namespace

namespace UiSystem {

void ForEachDrawn(const std::function<void(const Drawn&)>& fn) {
  struct Layer {
    Canvas* canvas;
    int order;
  };
  std::vector<Layer> layers;
  for (Canvas* c : Canvas::All()) {
    if (!c->enabled() || !c->gameObject().activeInHierarchy() || c->IsDestroying()) continue;
    // A nested canvas without overrideSorting gets no layer; the walk of the canvas around it
    // reaches it.
    if (c->isRootCanvas() || c->overrideSorting) layers.push_back({c, c->effectiveSortingOrder()});
  }
  // Stable, so canvases of equal order keep their order in Canvas::All.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const Layer& a, const Layer& b) { return a.order < b.order; });
  for (const Layer& layer : layers) {
    Canvas* c = layer.canvas;
    Canvas* root = c->isRootCanvas() ? c : c->rootCanvas();
    if (!root->enabled()) continue;
    WalkState s;
    if (c == root) {
      Vector2 size = root->size();
      s.rect = {0, 0, size.x, size.y};
    } else {
      // A nested layer: placed like an element; groups above it still apply.
      ElementPlacement p;
      if (!PlaceElement(c->gameObject(), p)) continue;
      s.rect = p.localRect;
      s.space = p.space;
      // Read from the parent because Visit applies the group on the canvas's own object itself.
      if (const Transform* parent = c->transform().parent()) {
        GroupState g = GroupStateOf(parent->gameObject());
        s.alpha = g.alpha;
        s.interactable = g.interactable;
        s.blocks = g.blocksRaycasts;
      }
    }
    Walker w{root, root->scaleFactor(), root->screenArea().min(), layer.order, &fn};
    w.Visit(c->gameObject(), s, true);
  }
}

void BuildDrawList(UiDrawList& list) {
  State& st = S();
  UiEmitter out;
  out.list = &list;
  out.keepAlive = &st.keepAlive[st.generation];
  ForEachDrawn([&](const Drawn& d) {
    // Skipped here rather than in the walk, so other callers of ForEachDrawn still see transparent
    // graphics.
    if (d.opacity <= 0) return;
    out.sortingOrder = d.sortingOrder;
    out.clip = d.clipped;
    out.clipRect = d.clip;
    out.scaleFactor = d.scaleFactor;
    d.graphic->Emit(out, d.drawRect, d.tint, d.opacity);
  });
  // The last graphic's clip would otherwise carry over into the markers.
  out.clip = false;
  ui_detail::DrawWorldMarkers(out);
}

void EnsureHooks() {
  State& s = S();
  if (s.hooked) return;
  Engine& e = Engine::Get();
  e.AddHook(FramePhase::Input, [] { EventSystem::ProcessQueued(); });
  e.AddHook(FramePhase::EndOfFrame, OnEndOfFrame);
  s.hooked = true;
  if (!s.resetHookAdded) {
    s.resetHookAdded = true;
    Engine::AddResetHook([] {
      S().hooked = false;
      EventSystem::Reset();
    });
  }
}

}  // namespace UiSystem
}  // namespace ws
