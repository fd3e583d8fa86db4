// Hit testing and the press / release / click protocol: what a finger on the screen
// reaches depends on canvas order, hierarchy order, canvas groups and button state.
#include <functional>

#include "platform/render/UiDrawList.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiSystem.h"
#include "tests/ui/UiFixture.h"

using namespace ws;

namespace {
// Two buttons overlapping at (150, 150): "Back" on canvas A, "Front" on canvas B,
// created in that order with equal sorting orders.
struct Overlap {
  Canvas* a;
  Canvas* b;
  Button* back;
  Button* front;
};
}  // namespace

// Each row changes one thing about the overlap and names the whole log it should leave. There are
// three outcomes: Front's three events, Back's three events when Front is passed through, and an
// empty log when Front stops the tap without answering it. The empty log is what separates
// "blocks" from "passed through", so Back must stay silent there as well.
TEST_F(UiFixture, TapReachesTheTopmostUsableElement) {
  struct Row {
    const char* name;
    std::function<void(Overlap&)> setup;
    std::vector<std::string> events;  // of a tap at the overlap
  };
  const Row rows[] = {
      {"later canvas of equal order wins",
       [](Overlap&) {},
       {"Front.press", "Front.release", "Front.click"}},
      {"higher sorting order wins",
       [](Overlap& o) { o.a->sortingOrder = 5; },
       {"Back.press", "Back.release", "Back.click"}},
      {"disabled canvas is passed through",
       [](Overlap& o) { o.b->SetEnabled(false); },
       {"Back.press", "Back.release", "Back.click"}},
      {"inactive button is passed through",
       [](Overlap& o) { o.front->gameObject().SetActive(false); },
       {"Back.press", "Back.release", "Back.click"}},
      {"disabled button blocks and stays silent",
       [](Overlap& o) { o.front->SetInteractable(false); },
       {}},
      {"non-interactable group blocks and stays silent",
       [](Overlap& o) { o.b->gameObject().AddComponent<CanvasGroup>()->interactable = false; },
       {}},
      {"transparent group is passed through",
       [](Overlap& o) { o.b->gameObject().AddComponent<CanvasGroup>()->alpha = 0; },
       {"Back.press", "Back.release", "Back.click"}},
      {"group that passes raycasts",
       [](Overlap& o) { o.b->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       {"Back.press", "Back.release", "Back.click"}},
      {"half-transparent group still takes taps",
       [](Overlap& o) { o.b->gameObject().AddComponent<CanvasGroup>()->alpha = 0.3f; },
       {"Front.press", "Front.release", "Front.click"}},
      {"graphic that is no raycast target",
       [](Overlap& o) { o.front->GetComponent<Image>()->raycastTarget = false; },
       {"Back.press", "Back.release", "Back.click"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // gtest has already run SetUp once for this test. Each row runs it again to start afresh,
    // since a canvas left from an earlier row would sit under the same tap.
    SetUp();
    std::vector<std::string> log;
    Overlap o;
    o.a = &MakeCanvas("A");
    o.b = &MakeCanvas("B");
    // Back covers 100 to 200 on both axes and Front 140 to 240, so (150, 150) lies in both. The
    // buttons write to the log through its address, so it must outlive the tap.
    o.back = &MakeButton(*o.a, "Back", {100, 100, 100, 100}, &log);
    o.front = &MakeButton(*o.b, "Front", {140, 140, 100, 100}, &log);
    // Runs once both canvases and both buttons exist, because the row's change reaches them
    // through the pointers in o.
    r.setup(o);
    Tap({150, 150});
    EXPECT_EQ(log, r.events);
  }
}

TEST_F(UiFixture, LaterSiblingsAndMasksDecideWithinACanvas) {
  Canvas& c = MakeCanvas("Canvas");
  std::vector<std::string> log;
  // The viewport ends at x = 200 while Under is laid out to 300, which leaves a strip of button
  // that the mask hides. Over spans 50 to 150, so x = 60 is in both buttons and x = 20 in Under
  // alone.
  GameObject& viewport = Element(c, "Viewport", {0, 0, 200, 200});
  viewport.AddComponent<RectMask>();
  MakeButton(*viewport.GetComponent<RectTransform>(), "Under", {0, 0, 300, 100}, &log);
  MakeButton(*viewport.GetComponent<RectTransform>(), "Over", {50, 0, 100, 100}, &log);
  Tap({60, 50});   // both: the later sibling
  Tap({20, 50});   // only the first
  Tap({250, 50});  // the first button reaches here, but the mask cuts it off
  EXPECT_EQ(log, (std::vector<std::string>{"Over.press", "Over.release", "Over.click",
                                           "Under.press", "Under.release", "Under.click"}));
  // The tap went to one button, yet the raycast lists both that lie under the point. The viewport
  // itself adds no hit.
  EXPECT_EQ(EventSystem::RaycastAll({60, 50}).size(), 2u);
}

TEST_F(UiFixture, ReleaseOffTheButtonDoesNotClick) {
  Canvas& c = MakeCanvas("Canvas");
  std::vector<std::string> log;
  MakeButton(c, "Ok", {0, 0, 100, 100}, &log);
  // The three events share pointer id 3, which ties the release to the button this finger pressed,
  // although x = 400 is far outside its 0 to 100. The button still gets its release, so it does
  // not stay pressed; the click is what is dropped.
  EventSystem::Process({PointerPhase::Down, 3, {50, 50}});
  EventSystem::Process({PointerPhase::Move, 3, {400, 50}});
  EventSystem::Process({PointerPhase::Up, 3, {400, 50}});
  EXPECT_EQ(log, (std::vector<std::string>{"Ok.press", "Ok.release"}));
  // A cancelled touch releases without a click too.
  log.clear();
  EventSystem::Process({PointerPhase::Down, 4, {50, 50}});
  // The cancel comes at the very point of the press, so it is the phase, not the position, that
  // holds back the click.
  EventSystem::Process({PointerPhase::Cancel, 4, {50, 50}});
  EXPECT_EQ(log, (std::vector<std::string>{"Ok.press", "Ok.release"}));
}

TEST_F(UiFixture, TwoFingersHoldTwoButtons) {
  Canvas& c = MakeCanvas("Canvas");
  std::vector<std::string> log;
  Button& left = MakeButton(c, "L", {0, 0, 100, 100}, &log);
  Button& right = MakeButton(c, "R", {1000, 0, 100, 100}, &log);
  EventSystem::Process({PointerPhase::Down, 1, {50, 50}});
  EventSystem::Process({PointerPhase::Down, 2, {1050, 50}});
  EXPECT_TRUE(left.isPressed());
  EXPECT_TRUE(right.isPressed());
  // Lifting pointer 1 must end the press it began and no other. Pointer 2 is still down when the
  // test ends, which is why the log has no "R.release".
  EventSystem::Process({PointerPhase::Up, 1, {50, 50}});
  EXPECT_FALSE(left.isPressed());
  EXPECT_TRUE(right.isPressed());
  EXPECT_EQ(log, (std::vector<std::string>{"L.press", "R.press", "L.release", "L.click"}));
}

// Scene-wired actions survive RemoveAllListeners; run-time listeners do not.
TEST_F(UiFixture, RemoveAllListenersKeepsTheSceneWiring) {
  Canvas& c = MakeCanvas("Canvas");
  GameObject& panelObject = Element(c, "Panel", {0, 0, 10, 10});
  // Switched off before the Panel is added, so the panel starts hidden. It can then be active at
  // the end only because the wired Show ran.
  panelObject.SetActive(false);
  panelObject.AddComponent<Panel>();
  Button& b = MakeButton(c, "Start", {200, 200, 100, 100});
  b.onClick.persistentCalls.push_back({&panelObject, "Panel", "Show", false, {}});
  int runTime = 0;
  b.onClick.AddListener([&] { ++runTime; });
  b.onClick.RemoveAllListeners();
  Tap({250, 250});
  EXPECT_EQ(runTime, 0);
  EXPECT_TRUE(panelObject.activeSelf());
}

TEST_F(UiFixture, DrawListFollowsCanvasOrderGroupsAndButtonState) {
  Screen::SetSize(2560, 1440);  // scale 2
  // Top is made first but has the higher order, so finding the Hud item first shows that the
  // sorting order decides, not the order of creation.
  Canvas& top = MakeCanvas("Top", 7);
  Canvas& hud = MakeCanvas("Hud", 2);
  Button& b = MakeButton(hud, "Off", {10, 10, 50, 20});
  b.SetInteractable(false);
  GameObject& faded = Element(top, "Faded", {0, 0, 100, 100});
  faded.AddComponent<CanvasGroup>()->alpha = 0.5f;
  faded.AddComponent<Image>()->color = {1, 0, 0, 0.8f};
  Frames(1);
  const UiDrawList& list = UiDrawList::LastFrame();
  ASSERT_EQ(list.items.size(), 2u);
  // Added in canvas order: the HUD (2) first, then the top canvas (7).
  EXPECT_EQ(list.items[0].sortingOrder, 2);
  const UiQuad& off = std::get<UiQuad>(list.items[0].shape);
  // The laid-out {10, 10, 50, 20} times the canvas scale of 2.
  EXPECT_EQ(off.rect, (Rect{20, 20, 100, 40}));
  EXPECT_EQ(off.color, b.disabledColor);  // the visibly disabled look
  EXPECT_EQ(list.items[1].sortingOrder, 7);
  // The group's alpha multiplies the image's own: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(std::get<UiQuad>(list.items[1].shape).color.a, 0.4f);
  hud.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(UiDrawList::LastFrame().items.size(), 1u);
}

TEST_F(UiFixture, AHeldButtonDrawsDarkerAndSmallerButTakesTouchesAsLaidOut) {
  Canvas& c = MakeCanvas("Hud", 0);
  std::vector<std::string> log;
  Button& b = MakeButton(c, "Held", {100, 100, 200, 100}, &log);
  GameObject& label = Element(b, "Label", {0, 0, 200, 100});
  // The label covers the whole button; as a raycast target it would be the first thing the tap
  // below meets.
  label.AddComponent<Image>()->raycastTarget = false;
  // Holds the button without any pointer. The Release further down ends this hold before the tap
  // starts a press of its own.
  ASSERT_TRUE(b.Press());
  Frames(1);
  const UiDrawList& list = UiDrawList::LastFrame();
  ASSERT_EQ(list.items.size(), 2u);
  const float k = b.pressedScale;
  // The drawing shrinks about the button's centre, (200, 150): a k of 0.9 would give {110, 105,
  // 180, 90}. The label fills the button and shrinks with it, so one rect serves for both items.
  const Rect shrunk{200 - 100 * k, 150 - 50 * k, 200 * k, 100 * k};
  for (const auto& item : list.items) {
    SCOPED_TRACE(item.sortingOrder);
    const UiQuad& q = std::get<UiQuad>(item.shape);
    EXPECT_NEAR(q.rect.x, shrunk.x, 1e-3f);
    EXPECT_NEAR(q.rect.width, shrunk.width, 1e-3f);
  }
  EXPECT_EQ(std::get<UiQuad>(list.items[0].shape).color, b.pressedColor);
  EXPECT_LT(b.pressedColor.r, 0.8f) << "pressed must read clearly darker";
  ASSERT_TRUE(b.Release());
  // A tap just inside the laid-out edge, outside the shrunk drawing, still clicks.
  log.clear();
  // This point tells the two rects apart as long as the shrunk left edge, 200 - 100 * k, lies
  // right of 102, which needs a k below 0.98.
  Tap({102, 102});
  EXPECT_EQ(log, (std::vector<std::string>{"Held.press", "Held.release", "Held.click"}));
  b.SetInteractable(false);
  Frames(1);
  EXPECT_EQ(std::get<UiQuad>(UiDrawList::LastFrame().items[0].shape).color.a, 1.0f)
      << "a disabled button stays opaque, so it reads over what is behind it";
}
