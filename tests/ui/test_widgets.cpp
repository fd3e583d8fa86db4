// Slider clamping, image fill geometry and the paged scroller's limits and swipes.
#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/ui/PagedScroller.h"
#include "platform/ui/Slider.h"
#include "tests/ui/UiFixture.h"

using namespace ws;

// The steps of a row run on one slider, so each starts from the value and limits the last one
// left. In the second row the value 8 is pulled down to 3 with the maximum, and raising the
// maximum to 9 leaves it at 3: the slider does not remember the value it lost. The first row also
// shows the limits a new slider has, 0 and 1.
TEST_F(UiFixture, SliderKeepsItsValueWithinTheLimits) {
  struct Step {
    const char* what;
    float arg;
    float value;  // after the step
  };
  struct Row {
    const char* name;
    bool wholeNumbers;
    std::vector<Step> steps;
  };
  const Row rows[] = {
      {"clamped above and below",
       false,
       {{"value", 3, 1}, {"value", -2, 0}, {"value", 0.25f, 0.25f}}},
      {"maximum lowered under the value",
       false,
       {{"max", 10, 0}, {"value", 8, 8}, {"max", 3, 3}, {"max", 9, 3}}},
      {"minimum raised over the value", false, {{"value", 0.5f, 0.5f}, {"min", 0.75f, 0.75f}}},
      {"whole numbers", true, {{"max", 5, 0}, {"value", 2.6f, 3}, {"value", 7, 5}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Canvas& c = MakeCanvas("Canvas");
    Slider* s = Element(c, "Bar", {0, 0, 200, 20}).AddComponent<Slider>();
    s->wholeNumbers = r.wholeNumbers;
    for (const Step& st : r.steps) {
      SCOPED_TRACE(std::string(st.what) + " " + std::to_string(st.arg));
      // Compared as std::string because == on two char pointers would compare addresses. Whatever
      // is neither "value" nor "max" is taken as a new minimum, so a further kind of step needs
      // its own branch.
      if (std::string(st.what) == "value")
        s->SetValue(st.arg);
      else if (std::string(st.what) == "max")
        s->SetMaxValue(st.arg);
      else
        s->SetMinValue(st.arg);
      EXPECT_FLOAT_EQ(s->value(), st.value);
    }
  }
}

TEST_F(UiFixture, SliderFromSceneDataInAnyFieldOrderAndItsFill) {
  Canvas& c = MakeCanvas("Canvas");
  GameObject& go = Element(c, "Load", {0, 0, 200, 20});
  go.SetActive(false);  // as the scene loader builds it: fields first, then it wakes
  Slider* s = go.AddComponent<Slider>();
  GameObject& fill = Element(*go.GetComponent<RectTransform>(), "Fill", {0, 0, 0, 0});
  const TypeInfo& t = TypeRegistry::Of<Slider>();
  std::string err;
  // The value 6 is set while the maximum is still the default 1. It must survive until the 8
  // arrives, so an inactive slider may not clamp yet; clamping here would leave 1 after waking.
  ASSERT_TRUE(t.FindField("value")->set(s, Value(6), nullptr, err)) << err;
  ASSERT_TRUE(t.FindField("maxValue")->set(s, Value(8), nullptr, err)) << err;
  s->fillRect = fill.GetComponent<RectTransform>();
  int changes = 0;
  // Added before the object wakes, so the count of 0 below also shows that waking raises no change
  // event.
  s->onValueChanged.AddListener([&] { ++changes; });
  go.SetActive(true);
  EXPECT_FLOAT_EQ(s->value(), 6);
  // The fill's right anchor is the value's share of the range: 6 / 8 = 0.75.
  EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 0.75f);
  s->SetValue(6);
  EXPECT_EQ(changes, 0);  // no change, no event
  // 100 is clamped to the maximum of 8, which is still a change from 6, so one event is due and
  // the fill reaches 8 / 8 = 1.
  s->SetValue(100);
  EXPECT_EQ(changes, 1);
  EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 1);
}

namespace {
// Sums half the cross product of two sides for each three points. The absolute value makes the
// winding irrelevant, and triangles that overlap count twice, so a fill that covers a spot twice
// shows up as too large. An empty list gives 0.
float Area(const std::vector<Vector2>& tris) {
  float a = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vector2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
    a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
  }
  return a;
}
// The plain mean of the vertices, not weighted by area, which is enough to tell the quadrant. An
// empty list would divide by zero, so the caller checks for that first.
Vector2 Centroid(const std::vector<Vector2>& tris) {
  Vector2 sum{0, 0};
  for (Vector2 p : tris) sum += p;
  return sum / float(tris.size());
}
}  // namespace

// Whatever the method and origin, a fill of f shows f of the rectangle, inside it.
TEST(ImageFill, ShowsTheFilledShareOfTheRect) {
  const Rect r{10, 20, 200, 100};
  const FillMethod methods[] = {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                                FillMethod::Radial180, FillMethod::Radial360};
  for (FillMethod m : methods)
    for (int origin = 0; origin < 4; ++origin)
      for (bool cw : {true, false})
        for (float f : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
          // The straight fills are tried from origins 0 and 1 only, the radial ones from all four.
          if ((m == FillMethod::Horizontal || m == FillMethod::Vertical) && origin > 1) continue;
          SCOPED_TRACE(EnumToString(m) + " origin " + std::to_string(origin) +
                       (cw ? " cw " : " ccw ") + std::to_string(f));
          std::vector<Vector2> tris;
          FillTriangles(r, m, origin, cw, f, tris);
          if (m == FillMethod::Radial90) {
            // Radial shares are of the angle: the area is known at the ends, and at half
            // way where the sweep splits the rect symmetrically (not from a corner).
            if (f == 1.0f || f == 0.0f) {
              EXPECT_NEAR(Area(tris), f * 20000, 1);
            }
          } else if (m == FillMethod::Radial360 || m == FillMethod::Radial180) {
            if (f == 0.5f || f == 1.0f || f == 0.0f) {
              EXPECT_NEAR(Area(tris), f * 20000, 1);
            }
          } else {
            // Only the straight fills get here, and their area is exact for any f: 0.25 of the 200
            // x 100 rect is 50 x 100 or 200 x 25, 5000 either way.
            EXPECT_NEAR(Area(tris), f * 20000, 0.5f);
          }
          // The right area could still lie in the wrong place, so each vertex must also be within
          // x 10 to 210 and y 20 to 120.
          for (Vector2 p : tris) {
            EXPECT_GE(p.x, r.x - 1e-3f);
            EXPECT_LE(p.x, r.xMax() + 1e-3f);
            EXPECT_GE(p.y, r.y - 1e-3f);
            EXPECT_LE(p.y, r.yMax() + 1e-3f);
          }
        }
}

TEST(ImageFill, RadialFillsStartAtTheirOrigin) {
  struct Row {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    Vector2 quadrant;  // sign of the centroid relative to the rect centre
  };
  const Rect r{0, 0, 100, 100};
  const Row rows[] = {
      {"360 from bottom, clockwise: lower left", FillMethod::Radial360, 0, true, {-1, -1}},
      {"360 from bottom, counter-clockwise: lower right", FillMethod::Radial360, 0, false, {1, -1}},
      {"360 from top, clockwise: upper right", FillMethod::Radial360, 2, true, {1, 1}},
      {"90 from bottom-left, clockwise: upper side", FillMethod::Radial90, 0, true, {-1, 1}},
      {"180 from bottom, clockwise: left half", FillMethod::Radial180, 0, true, {-1, -1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<Vector2> tris;
    // A quarter fill is small enough to stay on one side of the start. For the first row it is the
    // square from (0, 0) to (50, 50), whose centroid lies left of and below the centre (50, 50).
    FillTriangles(r, row.method, row.origin, row.clockwise, 0.25f, tris);
    ASSERT_FALSE(tris.empty());
    Vector2 c = Centroid(tris) - r.center();
    // A centroid exactly on a centre line counts as -1.
    EXPECT_EQ(c.x > 0 ? 1 : -1, row.quadrant.x);
    EXPECT_EQ(c.y > 0 ? 1 : -1, row.quadrant.y);
  }
}

namespace {
struct Pages {
  PagedScroller* scroller;
  std::vector<Button*> buttons;  // one per page
  std::vector<std::string> log;
};
}  // namespace

class ScrollerTest : public UiFixture {
 protected:
  // Content and pages get empty rects: the scroller sets the pages out. With the view at (100,
  // 100), the button of the page in view covers x 250 to 350 and y 200 to 300, so (300, 250) is
  // its centre for the tests below.
  Pages MakePages(int n) {
    Pages p;
    Canvas& c = MakeCanvas("Canvas");
    GameObject& view = Element(c, "Levels", {100, 100, 400, 300});
    GameObject& content = Element(*view.GetComponent<RectTransform>(), "Content", {0, 0, 0, 0});
    for (int i = 0; i < n; ++i) {
      GameObject& page =
          Element(*content.GetComponent<RectTransform>(), "Page" + std::to_string(i), {});
      p.buttons.push_back(&MakeButton(*page.GetComponent<RectTransform>(),
                                      "Level" + std::to_string(i), {150, 100, 100, 100}, &p.log));
    }
    p.scroller = view.AddComponent<PagedScroller>();
    Frames(1);
    return p;
  }
};

TEST_F(ScrollerTest, ChangePageIgnoresPagesOutOfRange) {
  Pages p = MakePages(3);
  PagedScroller& s = *p.scroller;
  int changes = 0;
  s.onPageChanged.AddListener([&] { ++changes; });
  struct Step {
    int page;
    int current;
  };
  // With three pages the valid numbers are 0 to 2. The steps to 5, -1 and 3 leave the page as it
  // was and raise no event, which makes three changes out of six calls.
  const Step steps[] = {{1, 1}, {5, 1}, {-1, 1}, {2, 2}, {3, 2}, {0, 0}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.page);
    s.ChangePage(st.page);
    EXPECT_EQ(s.currentPage(), st.current);
  }
  EXPECT_EQ(changes, 3);
  s.ChangePage(2);
  s.NextPage();  // on the last page nothing moves
  EXPECT_EQ(s.currentPage(), 2);
}

TEST_F(ScrollerTest, GlidesOnUnscaledTimeAndShowsTheCurrentPage) {
  Pages p = MakePages(3);
  Time::SetTimeScale(0);
  p.scroller->ChangePage(2);
  Frames(4);  // 0.25 s
  // Each page is as wide as the view, 400, and the content moves left, so page 2 rests at -2 *
  // 400.
  EXPECT_FLOAT_EQ(p.scroller->offset(), -800);
  // Only the current page's button can be tapped: the others are clipped off.
  Tap({300, 250});
  EXPECT_EQ(p.log, (std::vector<std::string>{"Level2.press", "Level2.release", "Level2.click"}));
}

TEST_F(ScrollerTest, SwipesTurnPagesWithoutClickingAndShortDragsSnapBack) {
  struct Row {
    const char* name;
    float dx;  // screen pixels, finger moving over 4 frames
    int page;  // after the swipe
  };
  const Row rows[] = {{"long swipe left: next page", -200, 1},
                      {"short drag: stays", -40, 0},
                      {"swipe right on the first page", 200, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Pages p = MakePages(3);
    EventSystem::Process({PointerPhase::Down, 0, {300, 250}});  // on the level button
    for (int i = 1; i <= 4; ++i) {
      // Spreads the drag evenly: for dx = -200 the finger is at x = 250, 200, 150 and 100. A frame
      // runs after each move so that the swipe takes time as a real one does.
      EventSystem::Process({PointerPhase::Move, 0, {300 + r.dx * i / 4, 250}});
      Frames(1);
    }
    EventSystem::Process({PointerPhase::Up, 0, {300 + r.dx, 250}});
    // Half a second, enough for the page to glide on or snap back before its resting place is
    // checked.
    Frames(8);
    EXPECT_EQ(p.scroller->currentPage(), r.page);
    EXPECT_FLOAT_EQ(p.scroller->offset(), -400.0f * r.page);
    // The swipe took the finger off the button: released, never clicked.
    EXPECT_EQ(p.log, (std::vector<std::string>{"Level0.press", "Level0.release"}));
  }
}
