// Screen panels: the four events in their order and at their moments, on unscaled
// time, and the object deactivated by the time hide-finished is raised.
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Panel.h"
#include "tests/ui/UiFixture.h"

using namespace ws;

namespace {
struct PanelLog {
  std::vector<std::string> events;
  Panel* panel = nullptr;
  void Attach(Panel& p) {
    panel = &p;
    auto add = [this](const char* what) {
      return [this, what] {
        events.push_back(std::string(what) +
                         (panel->gameObject().activeSelf() ? "(active)" : "(inactive)") + "@" +
                         std::to_string(Time::frameCount()));
      };
    };
    p.onShowStarted.AddListener(add("showStarted"));
    p.onShowFinished.AddListener(add("showFinished"));
    p.onHideStarted.AddListener(add("hideStarted"));
    p.onHideFinished.AddListener(add("hideFinished"));
  }
};
}  // namespace

// Shown at frame 0 (before any frame ran) and hidden once shown; 0.25 s at 1/16 s a
// frame is 4 frames of animation, whatever the time scale.
TEST_F(UiFixture, PanelEventsComeInOrderAtTimeScaleZero) {
  struct Row {
    const char* name;
    PanelAnimation anim;
    int frames;  // from Show to show-finished (and from Hide to hide-finished)
  };
  PanelAnimation fade;
  PanelAnimation slide;
  slide.fade = false;
  slide.slide = SlideFrom::Left;
  PanelAnimation scale;
  scale.fade = false;
  scale.scale = true;
  PanelAnimation instant;
  instant.duration = 0;
  const Row rows[] = {
      {"fade", fade, 4}, {"slide", slide, 4}, {"scale", scale, 4}, {"no animation", instant, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Time::SetTimeScale(0);
    Canvas& c = MakeCanvas("Canvas");
    GameObject& go = Element(c, "Pause", {0, 0, 400, 300});
    go.SetActive(false);
    Panel* p = go.AddComponent<Panel>();
    p->showAnimation = p->hideAnimation = r.anim;
    PanelLog log;
    log.Attach(*p);

    p->Show();
    EXPECT_TRUE(go.activeSelf());
    Frames(r.frames);
    EXPECT_EQ(p->state(), PanelState::Shown);
    p->Hide();
    EXPECT_TRUE(go.activeSelf());  // still there while it animates away
    Frames(r.frames);
    const std::string n = std::to_string(r.frames);
    const std::string n2 = std::to_string(2 * r.frames);
    EXPECT_EQ(log.events, (std::vector<std::string>{
                              "showStarted(active)@0", "showFinished(active)@" + n,
                              "hideStarted(active)@" + n, "hideFinished(inactive)@" + n2}));
    EXPECT_FALSE(go.activeSelf());
    EXPECT_EQ(p->state(), PanelState::Hidden);
    EXPECT_EQ(Time::time(), 0.0);  // the game clock never moved
  }
}

TEST_F(UiFixture, PanelAnimationShapesTheHiddenAndRestingLook) {
  Canvas& c = MakeCanvas("Canvas");
  GameObject& go = Element(c, "Menu", {100, 50, 400, 300});
  go.SetActive(false);
  Panel* p = go.AddComponent<Panel>();
  p->showAnimation.fade = true;
  p->showAnimation.slide = SlideFrom::Bottom;
  p->showAnimation.ease = Ease::Linear;
  p->showAnimation.duration = 0.5f;  // 8 frames
  p->Show();
  auto* rt = go.GetComponent<RectTransform>();
  auto* group = go.GetComponent<CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 50 - 720);  // one parent height below
  Frames(4);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
  EXPECT_NEAR(rt->anchoredPosition.y, 50 - 360, 1e-3f);
  Frames(4);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_EQ(rt->anchoredPosition, (Vector2{100, 50}));
  EXPECT_TRUE(group->interactable);
}

TEST_F(UiFixture, FinishedEventsComeAfterTheCallAndReverseMidway) {
  Canvas& c = MakeCanvas("Canvas");
  GameObject& go = Element(c, "Black", {0, 0, 100, 100});
  go.SetActive(false);
  Panel* p = go.AddComponent<Panel>();
  p->showAnimation.duration = p->hideAnimation.duration = 0.5f;
  p->showAnimation.ease = p->hideAnimation.ease = Ease::Linear;
  PanelLog log;
  p->Show();
  log.Attach(*p);  // subscribing right after Show still sees its end
  Frames(4);       // half shown
  p->Hide();       // turns back from halfway: 4 frames
  Frames(3);
  EXPECT_EQ(p->state(), PanelState::Hiding);
  Frames(1);
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"hideStarted(active)@4", "hideFinished(inactive)@8"}));

  // Showing a shown panel raises both show events again; hiding a hidden one does nothing.
  log.events.clear();
  p->Hide();
  EXPECT_TRUE(log.events.empty());
  p->Show();
  Frames(8);
  p->Show();
  Frames(1);
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"showStarted(active)@8", "showFinished(active)@16",
                                      "showStarted(active)@16", "showFinished(active)@17"}));
}

TEST_F(UiFixture, PanelSwitchedDirectlyCountsAsShownOrHidden) {
  Canvas& c = MakeCanvas("Canvas");
  GameObject& parent = Element(c, "GamePlay", {0, 0, 100, 100});
  GameObject& go = Element(*parent.GetComponent<RectTransform>(), "Statement", {0, 0, 50, 50});
  Panel* p = go.AddComponent<Panel>();
  EXPECT_EQ(p->state(), PanelState::Shown);
  parent.SetActive(false);  // a parent going away keeps the child's state
  EXPECT_EQ(p->state(), PanelState::Shown);
  parent.SetActive(true);
  go.SetActive(false);
  EXPECT_EQ(p->state(), PanelState::Hidden);
  go.SetActive(true);
  EXPECT_EQ(p->state(), PanelState::Shown);
  EXPECT_FLOAT_EQ(go.GetComponent<CanvasGroup>()->alpha, 1);
}
