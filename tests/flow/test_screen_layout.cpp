// The menus' screens at every shape of screen a player may have: the named elements of
// each screen that must not touch stay apart at 4:3, 16:9, 21:9 and in a portrait
// window (which shows the landscape layout letterboxed), and while a banner holds its
// strip no button of the menus or the HUD lies in it.
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tests/flow/FlowWorld.h"

using namespace ws;
using namespace flowtest;

namespace {

// Loads the main menu scene and checks the screen rectangles of its elements at four window
// shapes. A test sets the window size, fetches elements by path with At and compares rectangles
// with Overlap, or checks buttons against a banner's strip. No frame runs between a change of size
// and the reading, so the rectangles have to follow the window at once. Window size and reserved
// strip are global, so the fixture puts them back at tear-down.
struct Shape {
  const char* name;
  int width, height;  // window pixels
};
const Shape kShapes[] = {
    {"4:3", 1024, 768}, {"16:9", 1280, 720}, {"21:9", 2520, 1080}, {"portrait", 1080, 1920}};

// Per screen, the elements (paths under /Canvas) of which no two may overlap.
struct Screen_ {
  const char* name;
  std::vector<std::string> elements;
};
// A list must not name an element together with its own parent, since the parent's area covers it
// and counts as a touch; the parts of a level card therefore have their own row.
const Screen_ kScreens[] = {
    {"main menu",
     {"MainMenu/Logo", "MainMenu/Title", "MainMenu/Subtitle", "MainMenu/StartButton",
      "MainMenu/MoreGamesButton", "MainMenu/RateUsButton", "MainMenu/QuitButton",
      "MainMenu/SettingsButton", "MainMenu/NativeAd", "MainMenu/PromoIcon2"}},
    {"level selection",
     {"LevelSelection/Header", "LevelSelection/BackButton",
      "LevelSelection/Scroller/Content/Level01", "LevelSelection/PreviousPageButton",
      "LevelSelection/NextPageButton", "LevelSelection/PlayButton"}},
    {"level card",
     {"LevelSelection/Scroller/Content/Level01/Label",
      "LevelSelection/Scroller/Content/Level01/Picture",
      "LevelSelection/Scroller/Content/Level01/Stars"}},
    {"HUD with the crane's controls",
     {"GamePlay/TopBar", "GamePlay/ObjectiveStrip", "Controls/ProgressBar",
      "Controls/MobileCraneControls/SlewLeft", "Controls/MobileCraneControls/SlewRight",
      "Controls/MobileCraneControls/BoomUp", "Controls/MobileCraneControls/BoomDown",
      "Controls/MobileCraneControls/ArmOut", "Controls/MobileCraneControls/ArmIn",
      "Controls/MobileCraneControls/RopeUp", "Controls/MobileCraneControls/RopeDown",
      "Controls/MobileCraneControls/Release"}},
    {"level complete",
     {"LevelUp/Card/Title", "LevelUp/Card/Message", "LevelUp/Card/Stars", "LevelUp/Card/NextButton",
      "LevelUp/Card/RestartButton", "LevelUp/Card/HomeButton"}},
    {"pause",
     {"Pause/Card/Title", "Pause/Card/Message", "Pause/Card/ResumeButton",
      "Pause/Card/RestartButton", "Pause/Card/HomeButton"}},
    {"settings",
     {"Settings/Card/Title", "Settings/Card/MusicLabel", "Settings/Card/MusicSlider",
      "Settings/Card/EffectsLabel", "Settings/Card/EffectsSlider", "Settings/Card/MuteButton",
      "Settings/Card/CloseButton"}},
    {"quit dialog",
     {"Exit/Card/Title", "Exit/Card/Message", "Exit/Card/NoButton", "Exit/Card/YesButton"}},
};

// The common area is negative in width or height when the two are apart. Both must exceed half a
// pixel: spans 0 to 100 and 99.6 to 200 share 0.4 and do not count.
bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 0.5f && h > 0.5f;  // sharing an edge is not touching
}

std::string Describe(const Rect& r) {
  std::ostringstream out;
  out << "[" << int(r.x) << "," << int(r.y) << " " << int(r.width) << "x" << int(r.height) << "]";
  return out.str();
}

struct ScreenLayoutTest : FlowTest {
  void SetUp() override {
    FlowTest::SetUp();
    const bool loaded = SceneManager::LoadScene("content/scenes/MainMenu.json");
    std::string why;
    if (!loaded)
      for (const auto& e : Log::History()) why += e.text + "\n";
    // A fatal failure here keeps the test body from running; the log is added since the return
    // value gives no reason.
    ASSERT_TRUE(loaded) << why;
  }
  void TearDown() override {
    Screen::SetReservedStrip({});
    Screen::SetSize(1280, 720);
    FlowTest::TearDown();
  }
  // Fails the test on a wrong path and returns an empty rectangle rather than following a null
  // pointer, so the remaining elements are still compared.
  static Rect At(const std::string& path) {
    std::string full = "/Canvas/";
    full += path;
    GameObject* go = GameObject::FindByPath(full);
    EXPECT_NE(go, nullptr) << path;
    RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    EXPECT_NE(rt, nullptr) << path;
    return rt ? rt->screenRect() : Rect{};
  }
};

}  // namespace

TEST_F(ScreenLayoutTest, NamedElementsOfEachScreenNeverTouchAtAnyAspect) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Screen::SetWindowSize(shape.width, shape.height);
    for (const Screen_& screen : kScreens) {
      SCOPED_TRACE(screen.name);
      for (size_t i = 0; i < screen.elements.size(); ++i) {
        const Rect a = At(screen.elements[i]);
        // Bounds come from Screen and not from the window, because the portrait window shows a
        // picture lower than the window is high.
        EXPECT_TRUE(a.x >= -0.5f && a.y >= -0.5f && a.xMax() <= Screen::width() + 0.5f &&
                    a.yMax() <= Screen::height() + 0.5f)
            << screen.elements[i] << " " << Describe(a) << " leaves the screen";
        // Starts past i so that each pair is compared once: ten elements give 45 pairs.
        for (size_t j = i + 1; j < screen.elements.size(); ++j) {
          const Rect b = At(screen.elements[j]);
          EXPECT_FALSE(Overlap(a, b)) << screen.elements[i] << " " << Describe(a) << " touches "
                                      << screen.elements[j] << " " << Describe(b);
        }
      }
    }
  }
}

TEST_F(ScreenLayoutTest, APortraitWindowShowsTheLandscapeLayoutInACentredBand) {
  Screen::SetWindowSize(1080, 1920);
  EXPECT_EQ(Screen::width(), 1080);
  // 1080 * 9 / 16 is 607.5, which rounds up to 608; the bars above and below are (1920 - 608) / 2
  // = 656 pixels each.
  EXPECT_EQ(Screen::height(), 608);
  EXPECT_EQ(Screen::viewport().y, (1920 - 608) / 2);
  // The same layout as a 16:9 window of that width: the play button where it would be.
  const Rect band = At("MainMenu/StartButton");
  Screen::SetWindowSize(1080, 608);
  const Rect landscape = At("MainMenu/StartButton");
  EXPECT_NEAR(band.x, landscape.x, 0.01f);
  EXPECT_NEAR(band.y, landscape.y, 0.01f);
  EXPECT_NEAR(band.width, landscape.width, 0.01f);
  // The point lies beyond the 608 pixel height and still comes back unchanged, so nothing is
  // shifted or cut off.
  EXPECT_EQ(Screen::WindowToScreen({10, 700}).y, 700) << "a landscape window has no bars";
}

TEST_F(ScreenLayoutTest, NoButtonLiesUnderAShownBanner) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Screen::SetWindowSize(shape.width, shape.height);
    // Scales a 60 unit banner from a height of 720: 90 pixels at 1080, about 51 in the portrait
    // window.
    const float h = 60.0f * Screen::height() / 720;
    for (bool atTop : {false, true}) {
      SCOPED_TRACE(atTop ? "banner at the top" : "banner at the bottom");
      // y grows upwards, so a strip at the top begins at the height less its own.
      const Rect strip{0, atTop ? Screen::height() - h : 0, float(Screen::width()), h};
      Screen::SetReservedStrip(strip);
      int buttons = 0;
      for (Button* b : GameObject::FindByPath("/Canvas")->GetComponentsInChildren<Button>(true)) {
        ++buttons;
        const Rect r = b->GetComponent<RectTransform>()->screenRect();
        EXPECT_FALSE(Overlap(r, strip)) << b->gameObject().path() << " " << Describe(r);
      }
      // Keeps the loop from passing because it found few buttons or none.
      EXPECT_GT(buttons, 50) << "the menus and every control group were looked at";
    }
  }
}
