// The sandbox's test ads on screen, headless: what the ads add to the frame's drawing
// over the game's canvases, and how taps and Escape reach them instead of the UI.
#include <algorithm>
#include <functional>
#include <optional>

#include "platform/adsui/AdOverlayLayout.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/adsui/AdsUiFixture.h"

using namespace ws;

namespace {

// Items of the last frame drawn above `order`.
std::vector<const UiDrawItem*> Above(int order) {
  // The pointers lead into the last frame's list, so a new selection is needed after each Frames()
  // call. The comparison is strict: with 1000, the items of a canvas at order 1000 itself are left
  // out.
  std::vector<const UiDrawItem*> out;
  for (const UiDrawItem& item : UiDrawList::LastFrame().items)
    if (item.sortingOrder > order) out.push_back(&item);
  return out;
}

// Returns the first text that contains the part, passing over items of other shapes, or null when
// there is none. The result points into the same frame's items as the list it was given.
const UiText* TextWith(const std::vector<const UiDrawItem*>& items, const std::string& part) {
  for (const UiDrawItem* item : items)
    if (const auto* t = std::get_if<UiText>(&item->shape);
        t && t->text.find(part) != std::string::npos)
      return t;
  return nullptr;
}

std::vector<Rect> Quads(const std::vector<const UiDrawItem*>& items) {
  std::vector<Rect> out;
  for (const UiDrawItem* item : items)
    if (const auto* q = std::get_if<UiQuad>(&item->shape)) out.push_back(q->rect);
  return out;
}

// Uses Rect's own equality and adds no tolerance, so the layout's rectangle has to be the one that
// was drawn.
bool Has(const std::vector<Rect>& rects, const Rect& r) {
  return std::find(rects.begin(), rects.end(), r) != rects.end();
}

}  // namespace

// The button "Under" fills the whole 1280 x 720 screen on the canvas of order 1000, so a tap that
// the ad lets through would leave lines in the log wherever it landed.
TEST_F(AdsUiFixture, TestAdDrawsAboveTheTopCanvasAndItsCloseButtonClosesIt) {
  std::vector<std::string> log;
  Canvas& top = MakeCanvas("Top", 1000);
  MakeButton(top, "Under", {0, 0, 1280, 720}, &log);
  Frames(1);
  // Nothing lies above order 1000 before the show, so whatever is found there later comes from the
  // ad.
  ASSERT_TRUE(Above(1000).empty());

  ShowInterstitial("unit-7");
  Frames(1);
  const auto above = Above(1000);
  EXPECT_NE(TextWith(above, "TEST AD"), nullptr);
  EXPECT_NE(TextWith(above, "unit-7"), nullptr);
  EXPECT_NE(TextWith(above, "AdMob"), nullptr);
  const AdOverlayLayout layout = AdOverlayLayout::Current();
  const auto quads = Quads(above);
  EXPECT_TRUE(Has(quads, Rect{0, 0, 1280, 720})) << "no backdrop over the whole screen";
  EXPECT_TRUE(Has(quads, layout.card));
  EXPECT_TRUE(Has(quads, layout.closeButton));
  EXPECT_FALSE(Has(quads, layout.progressTrack)) << "an interstitial has no video to watch";
  // The canvas is still drawn, under the ad.
  EXPECT_TRUE(std::any_of(UiDrawList::LastFrame().items.begin(),
                          UiDrawList::LastFrame().items.end(),
                          [](const UiDrawItem& i) { return i.sortingOrder == 1000; }));

  Tap(layout.closeButton.center());
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"opening", "closed"}));
  EXPECT_FALSE(overlay().visible);
  EXPECT_TRUE(log.empty()) << "the tap on the ad reached the button under it";
  EXPECT_TRUE(Above(1000).empty()) << "the closed ad is still drawn";

  // The same point once more. The full press, release and click now prove that the earlier silence
  // was the ad's doing and not a spot the button fails to cover.
  Tap(layout.closeButton.center());
  EXPECT_EQ(log, (std::vector<std::string>{"Under.press", "Under.release", "Under.click"}));
}

// The ad acts on a tap that begins and ends on the same part: the close button closes it, the card
// raises "leaving", and the backdrop takes the tap without an event. A press on the close button
// released over the card does nothing.
TEST_F(AdsUiFixture, WhereThePlayerTapsTheTestAd) {
  const AdOverlayLayout l = AdOverlayLayout::Current();
  struct Row {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> events;  // after the show's opening and started
    bool stillUp;
  };
  const Row rows[] = {
      {"close button", [&] { Tap(l.closeButton.center()); }, {"closed"}, false},
      {"card", [&] { Tap(l.body.center()); }, {"leaving"}, true},
      {"backdrop",
       [&] {
         Tap({4, 4});
       },
       {},
       true},
      {"pressed on close, released on the card",
       [&] {
         EventSystem::Process({PointerPhase::Down, 0, l.closeButton.center()});
         EventSystem::Process({PointerPhase::Move, 0, l.body.center()});
         EventSystem::Process({PointerPhase::Up, 0, l.body.center()});
       },
       {},
       true},
      {"held on the card",
       [&] {
         // Pointer 3 goes down and is never released, so the pointerCount of 0 checked below shows
         // that the UI did not begin to follow it.
         EventSystem::Process({PointerPhase::Down, 3, l.body.center()});
       },
       {},
       true},
      {"Escape", [] { Input::QueueKey(KeyCode::Escape, true); }, {"closed"}, false},
      {"Space", [] { Input::QueueKey(KeyCode::Space, true); }, {}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The framework runs SetUp once per test, not per row. Calling it here gives each row a new
    // world, freshly configured ads and an empty journal.
    SetUp();
    std::vector<std::string> log;
    MakeButton(MakeCanvas("Game", 1000), "Under", {0, 0, 1280, 720}, &log);
    ShowRewarded("video-1");
    r.act();
    // The keys are read between two frames, right after the one that takes in the queued press.
    // The journal and the overlay are checked after the second.
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape))
        << "the game saw the Escape that closed the ad";
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "the game saw a key pressed on the ad";
    Frames(1);
    // ShowRewarded has journaled these two before the row acts, so a row lists only what its own
    // action adds.
    std::vector<std::string> expected{"opening", "started"};
    expected.insert(expected.end(), r.events.begin(), r.events.end());
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(overlay().visible, r.stillUp);
    EXPECT_TRUE(log.empty()) << "the UI under the ad got " << log.front();
    EXPECT_EQ(EventSystem::pointerCount(), 0) << "the UI follows a pointer of the ad";
  }
}

// The counterpart of the Space row above: a press made on the ad is kept from the game, but the
// release of an earlier press has to get through. D still reads as held once the ad is up, so
// showing the ad does not end it.
TEST_F(AdsUiFixture, KeyHeldFromBeforeTheAdEndsUnderIt) {
  Input::QueueKey(KeyCode::D, true);
  Frames(1);
  ShowInterstitial("inter-1");
  ASSERT_TRUE(overlay().visible);
  ASSERT_TRUE(Input::GetKey(KeyCode::D));
  Input::QueueKey(KeyCode::D, false);
  Frames(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::D)) << "a key let go under the ad stays held in the game";
}

// The pointer went down on the button before the ad came up. The button gets its release, so it
// does not stay pressed, but no click, although both events are at {100, 100}. The ad stays open,
// as the press was not made on it.
TEST_F(AdsUiFixture, PressHeldFromBeforeTheAdEndsWithoutAClick) {
  std::vector<std::string> log;
  MakeButton(MakeCanvas("Game"), "Under", {0, 0, 1280, 720}, &log);
  Frames(1);
  EventSystem::Process({PointerPhase::Down, 0, {100, 100}});
  ShowInterstitial("unit-1");
  EventSystem::Process({PointerPhase::Up, 0, {100, 100}});
  EXPECT_EQ(log, (std::vector<std::string>{"Under.press", "Under.release"}));
  EXPECT_TRUE(overlay().visible);
}

TEST_F(AdsUiFixture, VideoProgressFillsOverItsLength) {
  ShowRewarded("video-1");  // shown between frames: one frame of it has run
  const Rect track = AdOverlayLayout::Current().progressTrack;
  // The fill is recognised as a quad with the track's left edge, bottom edge and height but a
  // smaller width. A full bar is as wide as the track and is not found, so an empty result means
  // either no bar or a complete one.
  auto fillWidth = [&]() -> std::optional<float> {
    for (const Rect& q : Quads(Above(1000)))
      if (q.x == track.x && q.y == track.y && q.height == track.height && q.width < track.width)
        return q.width;
    return std::nullopt;
  };
  // The frame run by ShowRewarded and these 15 make 16, which is the 1 s named here, so the fill
  // stands at 1 / 2 = 0.5 of the track.
  Frames(15);  // 1 s of the 2 s video
  ASSERT_TRUE(fillWidth());
  EXPECT_NEAR(*fillWidth() / track.width, 0.5f, 1e-3f);
  EXPECT_NE(TextWith(Above(1000), "Video: 1 s left"), nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"opening", "started"}));

  // Sixteen more frames make 32, the full 2 s, and the reward follows. There is no "closed" in the
  // journal, because the ad goes on waiting for the player.
  Frames(16);
  EXPECT_EQ(journal, (std::vector<std::string>{"opening", "started", "rewarded"}));
  EXPECT_FALSE(fillWidth()) << "a watched video's bar is full";
  // Tells the two meanings of an empty fillWidth() apart: a quad as wide as the track is there, so
  // the bar is full and not gone.
  EXPECT_TRUE(Has(Quads(Above(1000)), track));
  EXPECT_NE(TextWith(Above(1000), "Video watched"), nullptr);
}

// The strip is 60 high and y counts up from the bottom edge, so a top strip starts at 720 - 60 =
// 660. TopLeft gives the same full-width strip as Top, not one in the corner.
TEST_F(AdsUiFixture, BannerStripSitsAtItsEdgeAndTakesTheTapsOnIt) {
  struct Row {
    admob::AdPosition position;
    float stripY;  // bottom edge of the strip on a 1280 x 720 screen
    Vector2 inside, outside;
  };
  const Row rows[] = {
      {admob::AdPosition::Bottom, 0, {640, 20}, {640, 100}},
      {admob::AdPosition::Top, 660, {640, 700}, {640, 620}},
      {admob::AdPosition::TopLeft, 660, {10, 710}, {10, 600}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stripY);
    SetUp();
    std::vector<std::string> log;
    MakeButton(MakeCanvas("Game", 1000), "Under", {0, 0, 1280, 720}, &log);
    auto banner = admob.CreateBanner("banner-1", admob::AdSize::SmartBanner, r.position);
    banner->LoadAd({});
    banner->Show();
    Frames(2);
    const auto above = Above(1000);
    const UiText* mark = TextWith(above, "TEST BANNER");
    ASSERT_NE(mark, nullptr);
    EXPECT_NE(TextWith(above, "AdMob  unit banner-1"), nullptr);
    EXPECT_EQ(mark->rect.y, r.stripY);
    EXPECT_TRUE(Has(Quads(above), (Rect{0, r.stripY, 1280, 60})));

    Tap(r.inside);
    EXPECT_TRUE(log.empty()) << "a tap on the banner reached the button under it";
    Tap(r.outside);
    // One whole tap logs press, release and click. The tap inside the strip added nothing and this
    // one adds 3; after Hide() the tap at the inside point brings the total to 6.
    EXPECT_EQ(log.size(), 3u) << "a tap beside the banner missed the button";

    banner->Hide();
    Frames(1);
    EXPECT_TRUE(Above(1000).empty());
    Tap(r.inside);
    EXPECT_EQ(log.size(), 6u) << "a hidden banner still takes taps";
  }
}

// A native click is counted when press and release both land on a registered object or on a child
// of one. The UI handles the same tap as usual, so a registered button still gets its own click.
TEST_F(AdsUiFixture, TapsOnRegisteredObjectsAreNativeAdClicks) {
  std::shared_ptr<admob::NativeAppInstallAd> ad;
  auto loader = admob.CreateAdLoader("native-1", {admob::NativeAdType::AppInstall});
  loader->OnAppInstallAdLoaded.Subscribe(
      [&](const admob::AdLoader&, std::shared_ptr<admob::NativeAppInstallAd> a) {
        ad = std::move(a);
      });
  loader->LoadAd({});
  Frames(1);
  ASSERT_TRUE(ad);

  std::vector<std::string> log;
  Canvas& canvas = MakeCanvas("Game");
  GameObject& icon = Element(canvas, "Icon", {100, 100, 100, 100});
  icon.AddComponent<RawImage>();
  // Covers 100 to 120 on both axes of the screen, in the icon's lower left corner. It is not
  // registered itself, so the tap at {110, 110} has to be counted through its parent.
  Element(*icon.GetComponent<RectTransform>(), "Badge", {0, 0, 20, 20}).AddComponent<RawImage>();
  Button& install = MakeButton(canvas, "Install", {300, 100, 200, 80}, &log);
  Element(canvas, "Other", {600, 100, 100, 100}).AddComponent<RawImage>();
  // Texts take no raycasts: a tap on them hits the panel behind.
  auto text = [](GameObject& parent, const char* name, Rect rect) -> GameObject& {
    GameObject& go = Element(*parent.GetComponent<RectTransform>(), name, rect);
    Text* t = go.AddComponent<Text>();
    t->text = name;
    t->raycastTarget = false;
    return go;
  };
  GameObject& panel = Element(canvas, "Panel", {100, 300, 400, 200});
  panel.AddComponent<Image>();
  // Its place is relative to the panel at {100, 300}, so on screen it covers x 120 to 420 and y
  // 440 to 480, where the tap at {200, 460} falls. The raycast hits the unregistered panel there,
  // so the click has to be found by the text's own rectangle.
  GameObject& headline = text(panel, "Headline", {20, 140, 300, 40});
  // On screen it lies at y 320 to 360, around the tap at {200, 340}. It shows that an unregistered
  // text on the same panel counts nothing.
  text(panel, "Caption", {20, 20, 300, 40});
  ASSERT_TRUE(ad->RegisterIconImageGameObject(&icon));
  ASSERT_TRUE(ad->RegisterCallToActionGameObject(&install.gameObject()));
  ASSERT_TRUE(ad->RegisterHeadlineTextGameObject(&headline));
  Frames(1);

  struct Row {
    const char* name;
    std::function<void()> act;
    int clicks;
  };
  const Row rows[] = {
      {"registered image",
       [] {
         Tap({150, 150});
       },
       1},
      {"child of a registered object",
       [] {
         Tap({110, 110});
       },
       1},
      {"registered button",
       [] {
         Tap({400, 140});
       },
       1},
      {"object of no ad",
       [] {
         Tap({650, 150});
       },
       0},
      {"registered text on a panel of no ad",
       [] {
         Tap({200, 460});
       },
       1},
      {"panel beside the registered text",
       [] {
         Tap({450, 400});
       },
       0},
      {"text of no ad on that panel",
       [] {
         Tap({200, 340});
       },
       0},
      {"pressed on it, released off it",
       [] {
         EventSystem::Process({PointerPhase::Down, 0, {150, 150}});
         EventSystem::Process({PointerPhase::Up, 0, {650, 150}});
       },
       0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The sandbox's counter keeps running from row to row, so each row compares the difference.
    const int before = AdSandbox::Get().nativeClicks();
    r.act();
    EXPECT_EQ(AdSandbox::Get().nativeClicks() - before, r.clicks);
  }
  // Just one row taps the button, hence a single press, release and click for the whole table.
  EXPECT_EQ(log, (std::vector<std::string>{"Install.press", "Install.release", "Install.click"}))
      << "the UI still handles taps on a native ad";
}

// The level clock must not run down behind an ad the player has to close; an ad that
// closes by itself (no player) leaves game time alone.
TEST_F(AdsUiFixture, GameTimeStandsStillBehindATestAdThatWaitsForThePlayer) {
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "closes by itself" : "waits for the player");
    // Starts from the fixture's settings to keep the zero load time, since ShowInterstitial
    // expects the ad to be loaded after one frame.
    AdSandboxSettings s = AdSandbox::Get().settings();
    s.headless = headless;
    // Ten seconds is far longer than the few frames run here, so the ad that closes by itself is
    // still up while the clocks are compared.
    s.autoCloseSeconds = 10;
    AdSandbox::Get().Configure(s);
    auto ad = ShowInterstitial(headless ? "unit-h" : "unit-w");
    Frames(1);  // from the frame after it showed
    ASSERT_TRUE(overlay().visible);
    // Unscaled time moves on by 8 frames in both modes, which proves that the frames ran. Game
    // time moves by the same amount when headless and by 0 when the ad waits for the player.
    const double gameStart = Time::time(), realStart = Time::unscaledTime();
    Frames(8);
    EXPECT_NEAR(Time::unscaledTime() - realStart, 8 * kFrame, 1e-6);
    EXPECT_NEAR(Time::time() - gameStart, headless ? 8 * kFrame : 0, 1e-6);
    EXPECT_EQ(Application::isCovered(), !headless);
    AdSandbox::Get().CloseOverlay();
    // Two frames go by before the new starting point is taken, so the frame that ends the
    // standstill is not part of the measurement.
    Frames(2);
    const double after = Time::time();
    Frames(1);
    EXPECT_NEAR(Time::time() - after, kFrame, 1e-6) << "game time runs again once the ad is closed";
    EXPECT_FALSE(Application::isCovered());
  }
}
