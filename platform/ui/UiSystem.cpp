#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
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

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct WalkState {
  Rect rect;       // element space of the current parent
  UiSpace space;   // its mapping into root canvas units
  float alpha = 1;
  bool interactable = true;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
};

struct Walker {
  const Canvas* root;
  float scale;
  Vector2 origin;
  int order;
  const std::function<void(const UiSystem::Drawn&)>* fn;

  Rect ToScreen(const Rect& canvasRect) const {
    return {origin.x + canvasRect.x * scale, origin.y + canvasRect.y * scale, canvasRect.width * scale,
            canvasRect.height * scale};
  }

  void Visit(GameObject& go, WalkState s, bool isLayerRoot) {
    if (!go.activeInHierarchy()) return;
    if (!isLayerRoot) {
      if (Canvas* c = go.GetComponent<Canvas>()) {
        if (!c->enabled()) return;         // a disabled nested canvas hides its subtree
        if (c->overrideSorting) return;    // drawn as a layer of its own
      }
      if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
        RectLayoutInput in{rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta,
                           Vector2(go.transform().localScale())};
        RectLayoutResult r = LayoutRect(in, s.rect, s.space);
        s.rect = r.localRect;
        s.space = r.space;
      }
    }
    if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
      if (g->ignoreParentGroups) s.alpha = 1, s.interactable = true, s.blocks = true;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocks = s.blocks && g->blocksRaycasts;
    }
    const Rect screen = ToScreen(s.space.Apply(s.rect));
    // Selectables tint their graphic before it draws.
    for (Button* b : go.GetComponents<Button>())
      if (Graphic* g = b->graphic()) g->stateTint = b->stateColor();
    for (const auto& c : go.components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->enabled() || g->IsDestroying()) continue;
      UiSystem::Drawn d;
      d.graphic = g;
      d.screenRect = screen;
      d.sortingOrder = order;
      d.clipped = s.clipped;
      d.clip = s.clip;
      d.opacity = s.alpha;
      d.blocksRaycasts = s.blocks;
      d.tint = g->stateTint;
      d.scaleFactor = scale;
      (*fn)(d);
    }
    if (const RectMask* m = go.GetComponent<RectMask>(); m && m->enabled()) {
      s.clip = s.clipped ? Intersect(s.clip, screen) : screen;
      s.clipped = true;
    }
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) Visit(t.GetChild(i)->gameObject(), s, false);
  }
};

void OnEndOfFrame() {
  State& s = S();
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
    if (c->isRootCanvas() || c->overrideSorting) layers.push_back({c, c->effectiveSortingOrder()});
  }
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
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
    if (d.opacity <= 0) return;
    out.sortingOrder = d.sortingOrder;
    out.clip = d.clipped;
    out.clipRect = d.clip;
    out.scaleFactor = d.scaleFactor;
    d.graphic->Emit(out, d.screenRect, d.tint, d.opacity);
  });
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
