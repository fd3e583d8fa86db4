// The touch-control facility as machines read it: axes from on-screen sticks and hold
// buttons (exactly ±1 from the frame they go down), key tests that last one frame, taps
// that last less than a frame, the look drag in reference pixels, keys that act only
// through the buttons they stand for (the key table), the control layer's switch, and
// the scripted input actions.
#include <cstdio>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/input/HoldButton.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/input/KeyButtons.h"
#include "platform/input/ScriptInput.h"
#include "platform/input/TouchControls.h"
#include "tests/ui/UiFixture.h"

using namespace ws;

namespace {

// What a machine sees in its Update, frame by frame.
struct Sample {
  float axis;
  bool held, down, up;
  // Memberwise equality compares axis as an exact float, so a whole-sample comparison fails on
  // 0.99 where 1 is wanted.
  bool operator==(const Sample&) const = default;
};
// Read by Probe at each Update. SetUp puts both globals back to their defaults, so a test that
// wants another axis or key must assign it after SetUp, and again for each row.
std::string axisName = "Horizontal";
KeyCode probeKey = KeyCode::Space;

class Probe : public Component {
 public:
  // One entry per Update: samples.back() is what the last frame saw, and an index counts frames
  // since the probe was made.
  std::vector<Sample> samples;
  void Update() override {
    samples.push_back({Input::GetAxis(axisName), Input::GetKey(probeKey),
                       Input::GetKeyDown(probeKey), Input::GetKeyUp(probeKey)});
  }
};

// gtest finds this overload by argument type and uses it to print samples in failure messages.
void PrintTo(const Sample& s, std::ostream* os) {
  *os << "{" << s.axis << (s.held ? " held" : "") << (s.down ? " down" : "") << (s.up ? " up" : "")
      << "}";
}

// A control layer with a joystick (centre 200, 200; radius 100) and two hold buttons
// for "MCLR" (-1 at x 1000, +1 at x 1150) that also stand for the keys Q and E; the key
// table has the keyboard's Q and E press them.
struct Controls {
  TouchControls* layer;
  Joystick* stick;
  HoldButton* left;
  HoldButton* right;
};

class InputTest : public UiFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first. Tests with rows call this whole function again for each row, so
    // whatever a row needs has to be set up after it.
    UiFixture::SetUp();
    axisName = "Horizontal";
    probeKey = KeyCode::Space;
  }
  Probe& MakeProbe() { return *GameObject::Create("Probe")->AddComponent<Probe>(); }
  Controls MakeControls() {
    Canvas& c = MakeCanvas("Controls");
    Controls out;
    out.layer = c.gameObject().AddComponent<TouchControls>();
    GameObject& stick = Element(c, "Stick", {100, 100, 200, 200});
    stick.AddComponent<Image>();
    out.stick = stick.AddComponent<Joystick>();
    // Each button is 100 by 100 with its corner at (x, 100), so the touches at (1050, 150) and
    // (1200, 150) used below hit the centres of Left and Right.
    auto hold = [&](const char* name, float x, float value, KeyCode key) {
      GameObject& go = Element(c, name, {x, 100, 100, 100});
      go.AddComponent<Image>();
      HoldButton* b = go.AddComponent<HoldButton>();
      // Both buttons feed the same axis and their values add up, so holding both gives -1 + 1 = 0.
      b->axisName = "MCLR";
      b->axisValue = value;
      b->key = key;
      return b;
    };
    out.left = hold("Left", 1000, -1, KeyCode::Q);
    out.right = hold("Right", 1150, 1, KeyCode::E);
    // Keys are bound to a button by its scene path, so these strings must match the canvas and
    // element names above.
    KeyButtons::SetKeys("/Controls/Left", {KeyCode::Q});
    KeyButtons::SetKeys("/Controls/Right", {KeyCode::E});
    return out;
  }
  static void Touch(PointerPhase phase, int finger, Vector2 at) {
    // The event is only queued and is handled in the next frame, so touches queued before one
    // Frames call share that frame, in the order they were queued. Being static, Touch can also be
    // called from lambdas that capture nothing.
    EventSystem::Queue({phase, finger, at});
  }
};

}  // namespace

WORKSITE_COMPONENT(Probe)

TEST_F(InputTest, JoystickDeflectionGivesExactAxisValues) {
  struct Row {
    const char* name;
    Vector2 finger;  // offset from the stick's centre, screen pixels
    // Each axis is clamped on its own, not the length of the deflection: an offset of (3, 400) at
    // radius 100 gives 3 / 100 = 0.03 and 1, where scaling the vector down to the rim would shrink
    // x to about 0.0075.
    float x, y;
  };
  const Row rows[] = {
      {"full right", {100, 0}, 1, 0},
      {"far past the rim, up", {3, 400}, 0.03f, 1},
      {"full left, a little low", {-250, -20}, -1, -0.2f},
      {"half way", {50, -50}, 0.5f, -0.5f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Controls c = MakeControls();
    Probe& p = MakeProbe();
    // The finger goes down on the centre and moves within the same frame, so a single frame must
    // already show the full deflection.
    Touch(PointerPhase::Down, 0, {200, 200});
    Touch(PointerPhase::Move, 0, Vector2{200, 200} + r.finger);
    Frames(1);
    EXPECT_FLOAT_EQ(p.samples.back().axis, r.x);  // read in the very frame of the touch
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), r.y);
    // EXPECT_FLOAT_EQ lets a few rounding steps pass, so the full deflections are compared once
    // more without tolerance.
    if (r.x == 1 || r.x == -1) {
      EXPECT_EQ(p.samples.back().axis, r.x);  // exactly, not 0.99...
    }
    // The finger lifts at its deflected position, so the 0 below comes from letting go and not
    // from moving back to the centre.
    Touch(PointerPhase::Up, 0, Vector2{200, 200} + r.finger);
    Frames(1);
    EXPECT_EQ(p.samples.back().axis, 0);
    EXPECT_FALSE(c.stick->isHeld());
  }
}

TEST_F(InputTest, HoldButtonsGiveExactlyPlusOrMinusOneWhileHeld) {
  struct Row {
    const char* name;
    std::vector<Vector2> fingers;
    float mclr;
    // The keys read as held even when the axis values cancel: with both buttons down MCLR is 0,
    // yet Q and E are both true.
    bool q, e;
    float vertical;
  };
  const Row rows[] = {
      {"left", {{1050, 150}}, -1, true, false, 0},
      {"right", {{1200, 150}}, 1, false, true, 0},
      {"both cancel", {{1050, 150}, {1200, 150}}, 0, true, true, 0},
      {"stick and button together", {{200, 250}, {1200, 150}}, 1, false, true, 0.5f},  // stick 50
                                                                                       // px up
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    MakeControls();
    axisName = "MCLR";
    Probe& p = MakeProbe();
    // The index serves as finger id, so each button is held by its own finger. The release loop
    // below must use the same ids.
    for (size_t i = 0; i < r.fingers.size(); ++i) Touch(PointerPhase::Down, int(i), r.fingers[i]);
    Frames(1);
    EXPECT_EQ(p.samples.back().axis, r.mclr);
    EXPECT_EQ(Input::GetKey(KeyCode::Q), r.q);
    EXPECT_EQ(Input::GetKey(KeyCode::E), r.e);
    EXPECT_EQ(Input::GetAxis("Vertical"), r.vertical);
    for (size_t i = 0; i < r.fingers.size(); ++i) Touch(PointerPhase::Up, int(i), r.fingers[i]);
    Frames(1);
    EXPECT_EQ(p.samples.back().axis, 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Q) || Input::GetKey(KeyCode::E));
  }
}

TEST_F(InputTest, KeyDownLastsOneFrameWhateverHoldsTheKey) {
  struct Row {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the rows capture nothing.
    void (*press)(bool down);
  };
  const Row rows[] = {
      {"keyboard", [](bool down) { Input::QueueKey(KeyCode::E, down); }},
      {"script", [](bool down) { ScriptInput::Key("e", down); }},
      {"hold button",
       [](bool down) {
         Touch(down ? PointerPhase::Down : PointerPhase::Up, 5, {1200, 150});
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    MakeControls();
    probeKey = KeyCode::E;
    Probe& p = MakeProbe();
    // An idle frame before the press gives the first, all-false sample, so the change to down can
    // be seen.
    Frames(1);
    r.press(true);
    Frames(3);
    r.press(false);
    Frames(2);
    // Frame 1 is idle, frames 2 to 4 are held with down only in frame 2, frame 5 has up only and
    // frame 6 is idle. The axis stays 0 because the probe still reads Horizontal, while the button
    // behind E feeds MCLR.
    const std::vector<Sample> want = {{0, false, false, false}, {0, true, true, false},
                                      {0, true, false, false},  {0, true, false, false},
                                      {0, false, false, true},  {0, false, false, false}};
    EXPECT_EQ(p.samples, want);
  }
}

TEST_F(InputTest, KeysActOnlyThroughAButtonAPlayerCouldPress) {
  struct Row {
    const char* name;
    // Runs once the controls, the menu button and the probe exist. It has to change both Right and
    // Go, because the test presses one key for each of them, E and G.
    std::function<void(Controls&, Button& go)> before;  // done before the keys go down
    bool reachable;
  };
  const Row rows[] = {
      {"shown", [](Controls&, Button&) {}, true},
      {"hidden",
       [](Controls& c, Button& go) {
         c.right->gameObject().SetActive(false);
         go.gameObject().SetActive(false);
       },
       false},
      {"not interactable",
       [](Controls& c, Button& go) {
         c.right->SetInteractable(false);
         go.SetInteractable(false);
       },
       false},
      {"under a modal panel",
       [this](Controls&, Button&) {
         // The new canvas lies above the other two, and its backdrop fills the 1280 by 720 screen,
         // so it covers the hold button and the menu button alike.
         Canvas& modal = MakeCanvas("Modal", 10);
         Element(modal, "Backdrop", {0, 0, 1280, 720}).AddComponent<Image>();
       },
       false},
      {"under an ad",
       [](Controls&, Button&) { EventSystem::SetCoverTest([](Vector2) { return true; }); }, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Controls c = MakeControls();
    Canvas& menu = MakeCanvas("Menu");
    std::vector<std::string> log;
    Button& go = MakeButton(menu, "Go", {500, 500, 100, 50}, &log);
    KeyButtons::SetKeys("/Menu/Go", {KeyCode::G, KeyCode::Return});
    axisName = "MCLR";
    probeKey = KeyCode::E;
    Probe& p = MakeProbe();
    r.before(c, go);
    Input::QueueKey(KeyCode::E, true);
    Input::QueueKey(KeyCode::G, true);
    Frames(1);
    // An unreachable button swallows its key as well: E does not read as held although the
    // keyboard has it down.
    EXPECT_EQ(p.samples.back(),
              (r.reachable ? Sample{1, true, true, false} : Sample{0, false, false, false}));
    EXPECT_EQ(c.right->isPressed(), r.reachable);
    Input::QueueKey(KeyCode::E, false);
    Input::QueueKey(KeyCode::G, false);
    Frames(1);
    EXPECT_EQ(p.samples.back(),
              (r.reachable ? Sample{0, false, false, true} : Sample{0, false, false, false}));
    // The click comes on release, so the full list is only complete after the second frame.
    const std::vector<std::string> clicked = {"Go.press", "Go.release", "Go.click"};
    EXPECT_EQ(log, r.reachable ? clicked : std::vector<std::string>());
    // The cover test is set through a static call, so the row's lambda is taken off here, before
    // another row or test runs with it.
    EventSystem::SetCoverTest(nullptr);
  }
}

TEST_F(InputTest, AKeyPressedWhileItsButtonIsHiddenWaitsForTheNextPress) {
  Controls c = MakeControls();
  c.right->gameObject().SetActive(false);
  // The press arrives while Right is hidden. It is spent at that moment, so showing the button
  // later does not turn the held key into a press.
  Input::QueueKey(KeyCode::E, true);
  Frames(1);
  c.right->gameObject().SetActive(true);  // the group shows while the key is still held
  Frames(1);
  EXPECT_EQ(Input::GetAxis("MCLR"), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::E));  // the keyboard's E is the button's
  // The release makes the next event a fresh press, which now finds the button shown. Both may
  // share a frame because the queue keeps their order.
  Input::QueueKey(KeyCode::E, false);
  Input::QueueKey(KeyCode::E, true);
  Frames(1);
  EXPECT_EQ(Input::GetAxis("MCLR"), 1);
  // Two keys for one button: the first to lift lets it go.
  KeyButtons::SetKeys("/Controls/Right", {KeyCode::E, KeyCode::RightArrow});
  // E is still held from above, so Right now has both of its keys down.
  Input::QueueKey(KeyCode::RightArrow, true);
  Frames(1);
  Input::QueueKey(KeyCode::E, false);
  Frames(1);
  // RightArrow is still down here, so the axis falls to 0 because E was lifted, not because no key
  // is left.
  EXPECT_EQ(Input::GetAxis("MCLR"), 0);
}

TEST_F(InputTest, APressAndReleaseWithinOneFrameCountsOnce) {
  struct Row {
    const char* name;
    std::function<void()> tap;
  };
  // All three taps expect the same samples: E from the keyboard or from a script presses Right
  // through the key table, and the finger presses Right itself.
  const Row rows[] = {
      {"keyboard", [] { Input::QueueKey(KeyCode::E, true), Input::QueueKey(KeyCode::E, false); }},
      {"script", [] { ScriptInput::Key("E", true), ScriptInput::Key("E", false); }},
      {"finger on the button",
       [] {
         Touch(PointerPhase::Down, 4, {1200, 150}), Touch(PointerPhase::Up, 4, {1200, 150});
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    MakeControls();
    axisName = "MCLR";
    probeKey = KeyCode::E;
    Probe& p = MakeProbe();
    Frames(1);
    // Down and up are both queued before a frame runs, so reading only the final key state would
    // miss the tap.
    r.tap();
    Frames(3);
    // The tap is stretched to one whole frame: the second sample is held with axis 1, the release
    // shows in the third, and the fourth is idle again.
    const std::vector<Sample> want = {{0, false, false, false},
                                      {1, true, true, false},
                                      {0, false, false, true},
                                      {0, false, false, false}};
    EXPECT_EQ(p.samples, want);
  }
  // An action button tapped by its key within one frame: one click.
  Canvas& menu = MakeCanvas("Menu");
  std::vector<std::string> log;
  MakeButton(menu, "Go", {500, 500, 100, 50}, &log);
  KeyButtons::SetKeys("/Menu/Go", {KeyCode::G});
  Input::QueueKey(KeyCode::G, true);
  Input::QueueKey(KeyCode::G, false);
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"Go.press", "Go.release", "Go.click"}));
}

TEST_F(InputTest, DirectionKeysDeflectAStickAPlayerCouldReach) {
  Controls c = MakeControls();
  const std::string path = ::testing::TempDir() + "/stick-keys.json";
  std::ofstream(path) << R"({"input": {"buttons": {"/Controls/Stick":
      {"left": ["A"], "right": ["D", "RightArrow"], "down": ["S"], "up": ["W"]}}}})";
  ASSERT_TRUE(KeyButtons::LoadTable(path));
  // The table has been read by now and the keys below work without the file, so it can be removed
  // at once.
  std::remove(path.c_str());
  auto axes = [] { return Vector2(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")); };
  Input::QueueKey(KeyCode::W, true);
  Input::QueueKey(KeyCode::D, true);
  Frames(1);
  // The two directions do not share one unit of length: up and right together give the corner (1,
  // 1), not 0.71 each.
  EXPECT_EQ(axes(), Vector2(1, 1));
  EXPECT_FALSE(Input::GetKey(KeyCode::W));  // the stick's key, not the keyboard's
  Input::QueueKey(KeyCode::W, false);
  Input::QueueKey(KeyCode::A, true);  // left and right together cancel
  Frames(1);
  EXPECT_EQ(axes(), Vector2(0, 0));
  // D has been down since the first frame, so lifting A ends the cancelling and full right is back
  // without a new press.
  Input::QueueKey(KeyCode::A, false);
  Frames(1);
  EXPECT_EQ(axes(), Vector2(1, 0));
  // D is still held, yet x is expected to be 0: the finger replaces the keys' deflection and is
  // not added to it. For y, (150 - 200) / 100 gives -0.5.
  Touch(PointerPhase::Down, 0, {200, 150});  // a finger takes over: 50 px down
  Frames(1);
  EXPECT_EQ(axes(), Vector2(0, -0.5f));
  // Finger and key let go in the same frame. With D still down the stick could go back to the
  // keys' value.
  Touch(PointerPhase::Up, 0, {200, 150});
  Input::QueueKey(KeyCode::D, false);
  Frames(1);
  EXPECT_EQ(axes(), Vector2(0, 0));
  // Hidden: the keys deflect nothing, also once it shows again while they are held.
  c.stick->gameObject().SetActive(false);
  Input::QueueKey(KeyCode::S, true);
  Frames(1);
  c.stick->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(axes(), Vector2(0, 0));
  // A fresh press on the shown stick counts, although S has been down all along: if S counted too,
  // the result would be (1, -1).
  Input::QueueKey(KeyCode::RightArrow, true);
  Frames(1);
  EXPECT_EQ(axes(), Vector2(1, 0));  // S was pressed while hidden: it does not count
}

TEST_F(InputTest, KeyTableFromData) {
  const std::string path = ::testing::TempDir() + "/keys.json";
  // One good entry among four bad ones: an axes section, an unknown key name, a path without its
  // leading slash and a stick direction that does not exist.
  std::ofstream(path) << R"({"input": {"buttons": {"/Menu/Go": ["G", "Space"],
                                                    "/Menu/Bad": ["NoSuchKey"],
                                                    "Menu/NoSlash": ["A"],
                                                    "/Menu/Stick": {"sideways": ["A"]}},
                                        "axes": {"Fire1": {"positive": ["F"]}}}})";
  // The loop below collects the whole log history whatever its level, so older entries would upset
  // both the count and the indexes.
  Log::ClearHistory();
  // The load reports failure but still keeps what it could read: /Menu/Go has its two keys
  // afterwards, while /Menu/Bad has none.
  EXPECT_FALSE(KeyButtons::LoadTable(path));
  std::vector<std::string> errors;
  for (const LogEntry& e : Log::History()) errors.push_back(e.text);
  // ASSERT and not EXPECT, because the lines below index the vector and must not run when it is
  // shorter.
  ASSERT_EQ(errors.size(), 4u);
  for (const std::string& e : errors) EXPECT_NE(e.find(path), std::string::npos) << e;
  // The axes error comes first although that section stands last in the file. The button errors
  // follow in the order of their entries.
  EXPECT_NE(errors[0].find("input.axes"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("input.buttons./Menu/Bad: unknown key \"NoSuchKey\""), std::string::npos)
      << errors[1];
  EXPECT_NE(errors[2].find("input.buttons.Menu/NoSlash"), std::string::npos) << errors[2];
  EXPECT_NE(errors[3].find("input.buttons./Menu/Stick: a stick's keys are"), std::string::npos)
      << errors[3];
  EXPECT_EQ(KeyButtons::KeysOf("/Menu/Go"), (std::vector<KeyCode>{KeyCode::G, KeyCode::Space}));
  EXPECT_TRUE(KeyButtons::KeysOf("/Menu/Bad").empty());
  std::remove(path.c_str());

  // The shipped table gives every button of the control groups its keys.
  ASSERT_TRUE(KeyButtons::LoadTable("content/config/input.json"));
  EXPECT_EQ(KeyButtons::KeysOf("/Canvas/Controls/MobileCraneControls/SlewLeft"),
            (std::vector<KeyCode>{KeyCode::A, KeyCode::LeftArrow}));
  EXPECT_EQ(KeyButtons::KeysOf("/Canvas/Controls/MobileCraneControls/Release"),
            (std::vector<KeyCode>{KeyCode::Space}));
}

TEST_F(InputTest, DisabledControlLayerFeedsNothing) {
  Controls c = MakeControls();
  Touch(PointerPhase::Down, 0, {1050, 150});
  // Escape is not bound to a button in this test, so it is read from the keyboard directly, unlike
  // Q and E.
  Input::QueueKey(KeyCode::Escape, true);
  Input::SetAxis("Fire2", 1);
  Frames(1);
  // Without this starting value the zeros below would prove nothing, so the test stops here if the
  // button did not work at first.
  ASSERT_EQ(Input::GetAxis("MCLR"), -1);
  // No frame runs between this call and the checks, so the switch has to act on the reads at once.
  c.layer->SetEnabled(false);  // the screen manager does this while loading
  EXPECT_FALSE(Input::controlsEnabled());
  EXPECT_EQ(Input::GetAxis("MCLR"), 0);
  EXPECT_EQ(Input::GetAxis("Fire2"), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::Q));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));  // the keyboard itself still reads
  Touch(PointerPhase::Down, 1, {200, 200});     // a new touch on the stick does nothing
  Frames(1);
  EXPECT_FALSE(c.stick->isHeld());
  Input::QueueKey(KeyCode::E, true);  // a key's hold button feeds nothing either
  Frames(1);
  EXPECT_EQ(Input::GetAxis("MCLR"), 0);
  // Fire2 was set once before the layer went off. It reads 1 again without a new SetAxis, so the
  // layer hides the value and does not clear it.
  c.layer->SetEnabled(true);
  EXPECT_EQ(Input::GetAxis("Fire2"), 1);
}

TEST_F(InputTest, LookDragIsReferencePixelsPerFrameTimesSensitivity) {
  struct Row {
    const char* name;
    int width, height;
    float sensitivity;
    Vector2 move;  // screen pixels in one frame
    // The drag is scaled to the 1280 by 720 reference and then multiplied by the sensitivity: 120
    // pixels on a 2560 wide screen give 60, and 50 pixels at sensitivity 2 give 100.
    float x, y;
  };
  const Row rows[] = {
      {"reference screen", 1280, 720, 1, {120, -30}, 120, -30},
      {"twice the pixels", 2560, 1440, 1, {120, -30}, 60, -15},
      {"sensitivity 2", 1280, 720, 2, {50, 10}, 100, 20},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Screen::SetSize(r.width, r.height);
    Input::SetLookSensitivity(r.sensitivity);
    MakeControls();
    axisName = "Mouse X";
    Probe& p = MakeProbe();
    const Vector2 start{640, 500};  // no UI there
    Touch(PointerPhase::Down, 2, start);
    Frames(1);
    // Two moves in one frame, each half the way, must add up to the whole move. Taking only the
    // last event would give half the value.
    Touch(PointerPhase::Move, 2, start + r.move * 0.5f);
    Touch(PointerPhase::Move, 2, start + r.move);
    Frames(2);
    // Sample 0 belongs to the frame of the touch, sample 1 to the frame with the moves and sample
    // 2 to the frame after them.
    EXPECT_FLOAT_EQ(p.samples[1].axis, r.x);
    EXPECT_FLOAT_EQ(p.samples[2].axis, 0);  // no movement, no look
    // Positions are absolute and the finger already stands at start + move, so this is the same
    // distance once more.
    Touch(PointerPhase::Move, 2, start + r.move * 2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), r.y);
  }
  // A finger that went down on a control never looks.
  Touch(PointerPhase::Down, 3, {1050, 150});
  Frames(1);
  // The finger slides from Left to past Right and stays bound to the control it started on. Finger
  // 2 is still down too but does not move, so a value other than 0 could only come from this
  // finger.
  Touch(PointerPhase::Move, 3, {1300, 150});
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
}

TEST_F(InputTest, ScriptActionsActLikeAFingerOrSayWhyNot) {
  Controls c = MakeControls();
  std::vector<std::string> log;
  Canvas& menu = MakeCanvas("Menu");
  Button& play = MakeButton(menu, "Play", {500, 500, 100, 50}, &log);
  std::string err;

  // No frame runs before the log is read, so Click has to deliver press, release and click before
  // it returns.
  EXPECT_TRUE(ScriptInput::Click("/Menu/Play", &err)) << err;
  EXPECT_EQ(log, (std::vector<std::string>{"Play.press", "Play.release", "Play.click"}));

  struct Bad {
    const char* name;
    // The actions share one scene and run in table order, and some undo what the one before them
    // changed. Moving or dropping a row can therefore change the reason that a later row gets.
    std::function<bool(std::string*)> action;
    const char* reason;
  };
  const Bad bad[] = {
      {"missing object", [](std::string* e) { return ScriptInput::Click("/Menu/Nope", e); },
       "no object"},
      {"no button", [](std::string* e) { return ScriptInput::Click("/Menu", e); }, "has no Button"},
      {"not interactable",
       [&](std::string* e) {
         play.SetInteractable(false);
         return ScriptInput::Click("/Menu/Play", e);
       },
       "not interactable"},
      {"disabled canvas",
       [&](std::string* e) {
         // Undoes the row before, so that the canvas is the only thing in the way.
         play.SetInteractable(true);
         menu.SetEnabled(false);
         return ScriptInput::Click("/Menu/Play", e);
       },
       "disabled canvas"},
      {"under a modal panel",
       [&](std::string* e) {
         menu.SetEnabled(true);
         Canvas& modal = MakeCanvas("Modal", 5);
         // The card spans x 450 to 650 and y 450 to 600, which covers Play completely. It stays
         // for the rest of the test but is far from the hold buttons, at y 100 to 200.
         Element(modal, "Card", {450, 450, 200, 150}).AddComponent<Image>();
         return ScriptInput::Click("/Menu/Play", e);
       },
       "/Menu/Play is under /Modal/Card"},
      {"unknown key", [](std::string* e) { return ScriptInput::Key("Hyper", true, e); },
       "unknown key"},
      {"pointer phase",
       [](std::string* e) {
         return ScriptInput::Pointer("tap", {1, 1}, 0, e);
       },
       "down, move or up"},
      {"release unpressed",
       [](std::string* e) { return ScriptInput::Release("/Controls/Left", e); }, "not pressed"},
  };
  // Drops the entries of the successful click, so that an empty log after the loop shows that no
  // failed action reached the button.
  log.clear();
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    std::string e;
    EXPECT_FALSE(b.action(&e));
    EXPECT_NE(e.find(b.reason), std::string::npos) << e;
  }
  EXPECT_TRUE(log.empty());

  // press / release hold a hold button; axis and pointer go through the layer too.
  axisName = "MCLR";
  Probe& p = MakeProbe();
  EXPECT_TRUE(ScriptInput::Press("/Controls/Left", &err)) << err;
  EXPECT_TRUE(ScriptInput::Axis("Fire1", 0.5f, &err));
  // Finger 7 goes down on the centre of Right, while the scripted press holds Left through its
  // path.
  EXPECT_TRUE(ScriptInput::Pointer("down", {1200, 150}, 7, &err));
  Frames(1);
  EXPECT_EQ(p.samples.back().axis, 0);  // -1 scripted + 1 touched
  EXPECT_EQ(Input::GetAxis("Fire1"), 0.5f);
  EXPECT_TRUE(ScriptInput::Release("/Controls/Left", &err)) << err;
  EXPECT_TRUE(ScriptInput::Pointer("up", {1200, 150}, 7, &err));
  Frames(1);
  EXPECT_EQ(p.samples.back().axis, 0);
  EXPECT_FALSE(c.left->isPressed() || c.right->isPressed());

  // A panel shows over a held button: the scripted finger still lifts, and says so.
  EXPECT_TRUE(ScriptInput::Press("/Controls/Left", &err)) << err;
  // The card spans x 900 to 1200 and y 50 to 250, so it covers the whole of Left, which starts at
  // (1000, 100) and is 100 wide and high.
  Element(MakeCanvas("Popup", 5), "Card", {900, 50, 300, 200}).AddComponent<Image>();
  // False does not mean that nothing happened here: the button is let go all the same, and err
  // tells this case from the "not pressed" one above.
  EXPECT_FALSE(ScriptInput::Release("/Controls/Left", &err));
  EXPECT_NE(err.find("let go, but /Controls/Left is under /Popup/Card"), std::string::npos) << err;
  EXPECT_FALSE(c.left->isPressed());
}
