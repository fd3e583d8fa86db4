// The window's own events reach the controls: fingers by their ids (two at once), the
// mouse as one more touch with its left button only (the right button drags the view,
// the wheel turns "Mouse ScrollWheel"), no second press from the mouse
// events a touch screen also sends, and keys with their repeats ignored. Events are
// pushed into SDL's queue, as a touch screen, mouse or keyboard would, and read by a
// real offscreen window in the frame's input phase.
#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/sdl/RenderApp.h"
#include "tests/ui/UiFixture.h"

using namespace ws;

namespace {

struct WindowInput : UiFixture {
  static void SetUpTestSuite() {
    std::string error;
    opened = RenderApp::OpenWindow({.offscreen = true, .width = 1280, .height = 720}, &error);
    openError = error;
  }
  static void TearDownTestSuite() { RenderApp::CloseWindow(); }
  void SetUp() override {
    UiFixture::SetUp();
    ASSERT_TRUE(opened) << openError;
  }
  static inline bool opened = false;
  static inline std::string openError;

  // Screen point (bottom-left origin) as the window reports it: top-left origin.
  static void Finger(Uint32 type, SDL_FingerID id, Vector2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / 1280;
    e.tfinger.y = 1 - at.y / 720;
    SDL_PushEvent(&e);
  }
  static void Mouse(Uint32 type, Uint8 button, Vector2 at, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(720 - at.y);
    SDL_PushEvent(&e);
  }
  static void MouseMotion(Vector2 at, Vector2 by, Uint32 which = 0,
                          Uint32 buttons = SDL_BUTTON_LMASK) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = buttons;
    e.motion.x = static_cast<int>(at.x);
    e.motion.y = static_cast<int>(720 - at.y);
    e.motion.xrel = static_cast<int>(by.x);
    e.motion.yrel = static_cast<int>(-by.y);
    SDL_PushEvent(&e);
  }
  static void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
  }
};

const Vector2 kLeft{50, 50}, kRight{1050, 50};

}  // namespace

// Some systems number fingers with any 64-bit value: these two share their low 32 bits.
TEST_F(WindowInput, TwoFingersHoldTwoButtonsByTheirIds) {
  Canvas& c = MakeCanvas("Canvas");
  std::vector<std::string> log;
  Button& left = MakeButton(c, "L", {0, 0, 100, 100}, &log);
  Button& right = MakeButton(c, "R", {1000, 0, 100, 100}, &log);
  const SDL_FingerID first = 5, second = (SDL_FingerID{1} << 32) + 5;
  Finger(SDL_FINGERDOWN, first, kLeft);
  Finger(SDL_FINGERDOWN, second, kRight);
  Frames(1);
  EXPECT_TRUE(left.isPressed());
  EXPECT_TRUE(right.isPressed());
  Finger(SDL_FINGERMOTION, second, kRight + Vector2(10, 0));
  Finger(SDL_FINGERUP, first, kLeft);
  Frames(1);
  EXPECT_FALSE(left.isPressed());
  EXPECT_TRUE(right.isPressed()) << "the other finger still holds its button";
  Finger(SDL_FINGERUP, second, kRight + Vector2(10, 0));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"L.press", "R.press", "L.release", "L.click",
                                           "R.release", "R.click"}));
}

TEST_F(WindowInput, MouseIsOneMoreTouchWithItsLeftButtonOnly) {
  Canvas& c = MakeCanvas("Canvas");
  std::vector<std::string> log;
  MakeButton(c, "L", {0, 0, 100, 100}, &log);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, kLeft);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, kLeft);
  Frames(1);
  EXPECT_TRUE(log.empty()) << "the right button does not touch";
  // A touch screen reports the finger and also a mouse click made from it.
  Finger(SDL_FINGERDOWN, 3, kLeft);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, kLeft, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERUP, 3, kLeft);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, kLeft, SDL_TOUCH_MOUSEID);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"L.press", "L.release", "L.click"}))
      << "one tap, one click";
  // A drag on open ground looks by the finger's distance, not twice that.
  const Vector2 ground{640, 500};
  Finger(SDL_FINGERDOWN, 4, ground);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, ground, SDL_TOUCH_MOUSEID);
  Frames(1);
  Finger(SDL_FINGERMOTION, 4, ground + Vector2(120, 0));
  MouseMotion(ground + Vector2(120, 0), {120, 0}, SDL_TOUCH_MOUSEID);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 120);
  Finger(SDL_FINGERUP, 4, ground + Vector2(120, 0));
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, ground + Vector2(120, 0), SDL_TOUCH_MOUSEID);
  Frames(1);
  log.clear();
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, kLeft);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, kLeft);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"L.press", "L.release", "L.click"}));
}

TEST_F(WindowInput, KeyDownCountsOnceAndRepeatsAreNotNewPresses) {
  struct Seen {
    bool held, down;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  auto frame = [&] {
    Frames(1);
    seen.push_back({Input::GetKey(KeyCode::Space), Input::GetKeyDown(KeyCode::Space)});
  };
  Key(SDL_KEYDOWN, SDLK_SPACE);
  frame();
  Key(SDL_KEYDOWN, SDLK_SPACE, true);  // held long enough to repeat
  frame();
  frame();
  Key(SDL_KEYUP, SDLK_SPACE);
  frame();
  EXPECT_EQ(seen, (std::vector<Seen>{{true, true}, {true, false}, {true, false}, {false, false}}));
}

TEST_F(WindowInput, AQuickTapBetweenTwoFramesIsOnePress) {
  struct Seen {
    bool held, down, up;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  Key(SDL_KEYDOWN, SDLK_SPACE);  // both reach the window before the next frame polls
  Key(SDL_KEYUP, SDLK_SPACE);
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    seen.push_back({Input::GetKey(KeyCode::Space), Input::GetKeyDown(KeyCode::Space),
                    Input::GetKeyUp(KeyCode::Space)});
  }
  EXPECT_EQ(seen,
            (std::vector<Seen>{{true, true, false}, {false, false, true}, {false, false, false}}));
}

TEST_F(WindowInput, RightDragLooksOnlyFromFreeSpaceAndTheWheelReadsForOneFrame) {
  Canvas& c = MakeCanvas("Canvas");
  std::vector<std::string> log;
  MakeButton(c, "L", {0, 0, 100, 100}, &log);
  // A right-drag that begins on a button neither presses it nor looks.
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, kLeft);
  Frames(1);
  MouseMotion(kLeft + Vector2(90, 0), {90, 0}, 0, SDL_BUTTON_RMASK);
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, kLeft + Vector2(90, 0));
  Frames(1);
  EXPECT_TRUE(log.empty());
  // From open ground it looks by the mouse's travel.
  const Vector2 ground{640, 500};
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, ground);
  Frames(1);
  MouseMotion(ground + Vector2(80, 0), {80, 0}, 0, SDL_BUTTON_RMASK);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 80);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, ground + Vector2(80, 0));
  Frames(1);
  EXPECT_EQ(EventSystem::lookPointers().size(), 0u);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  SDL_PushEvent(&wheel);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2);
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}
