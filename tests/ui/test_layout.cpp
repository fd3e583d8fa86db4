// Rect layout: anchors, pivot, offsets and scale placing an element in its parent, and
// the canvas scaling its units to the screen.
#include "platform/ui/UiLayout.h"
#include "tests/ui/UiFixture.h"

using namespace ws;

namespace {
void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}
}  // namespace

TEST(UiLayout, PlacesElementsInTheirParent) {
  struct Row {
    const char* name;
    RectLayoutInput in;
    Rect want;  // in the parent's space: a 200 x 100 parent at (0, 0)
  };
  const Rect parent{0, 0, 200, 100};
  const Row rows[] = {
      {"centred point anchor",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}},
       {80, 40, 40, 20}},
      {"bottom-left pivot, offset", {{0, 0}, {0, 0}, {0, 0}, {10, 5}, {40, 20}}, {10, 5, 40, 20}},
      {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 20}}, {160, 80, 40, 20}},
      {"stretch with margins",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}},
       {10, 5, 180, 90}},
      {"horizontal stretch",
       {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 10}, {0, 30}},
       {0, 45, 200, 30}},
      {"scaled about the pivot",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {0.5f, 2}},
       {90, 30, 20, 40}},
      {"mirrored", {{0, 0}, {0, 0}, {0, 0}, {50, 0}, {40, 20}, {-1, 1}}, {10, 0, 40, 20}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RectLayoutResult out = LayoutRect(r.in, parent, UiSpace{});
    ExpectRect(out.space.Apply(out.localRect), r.want);
  }
}

TEST_F(UiFixture, CanvasScalesReferencePixelsToTheScreen) {
  struct Row {
    const char* name;
    int w, h;
    float match;
    CanvasScaleMode mode;
    float scale;
  };
  const Row rows[] = {
      {"reference size", 1280, 720, 0.5f, CanvasScaleMode::ScaleWithScreenSize, 1},
      {"twice as big", 2560, 1440, 0.5f, CanvasScaleMode::ScaleWithScreenSize, 2},
      {"wider, match width", 2560, 720, 0, CanvasScaleMode::ScaleWithScreenSize, 2},
      {"wider, match height", 2560, 720, 1, CanvasScaleMode::ScaleWithScreenSize, 1},
      {"wider, halfway (geometric)", 2560, 720, 0.5f, CanvasScaleMode::ScaleWithScreenSize,
       1.41421356f},
      {"constant pixels", 2560, 1440, 0.5f, CanvasScaleMode::ConstantPixelSize, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Screen::SetSize(r.w, r.h);
    Canvas& c = MakeCanvas("Canvas");
    c.matchWidthOrHeight = r.match;
    c.scaleMode = r.mode;
    EXPECT_NEAR(c.scaleFactor(), r.scale, 1e-4f);
    // A 100 x 50 element in the top-right corner stays in the corner at any scale.
    GameObject& e = Element(c, "Corner", {0, 0, 100, 50});
    auto* rt = e.GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    ExpectRect(rt->screenRect(),
               {r.w - 100 * r.scale, r.h - 50 * r.scale, 100 * r.scale, 50 * r.scale});
  }
}

TEST_F(UiFixture, SafeAreaAndNestedScaleCarryIntoScreenRects) {
  Screen::SetSize(2560, 1440);
  Screen::SetSafeArea({100, 0, 2360, 1440});  // a notch on the left
  Canvas& c = MakeCanvas("Canvas");
  c.useSafeArea = true;
  c.matchWidthOrHeight = 1;  // scale 2 from the height
  GameObject& panel = Element(c, "Panel", {0, 0, 400, 200});
  panel.transform().SetLocalScale({0.5f, 0.5f, 1});
  GameObject& child = Element(*panel.GetComponent<RectTransform>(), "Child", {100, 100, 100, 100});
  // Panel at the safe area's left edge; the child's offset and size halve with the panel.
  ExpectRect(child.GetComponent<RectTransform>()->screenRect(), {100 + 100, 100, 100, 100});
  ExpectRect(child.GetComponent<RectTransform>()->canvasRect(), {50, 50, 50, 50});
}
