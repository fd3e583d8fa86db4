// The camera rig: the free area between the shown controls, aiming a camera so that a
// point lands on a pixel, and the rig itself in a small headless level with two pads,
// a top bar and the camera button.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/machines/CameraRig.h"
#include "game/machines/ViewFraming.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WorldMarker.h"
#include "platform/ui/WorldMarkerOverlay.h"

using namespace ws;

namespace {

// Checks the camera framing in layers: plain rectangle and aiming functions first, then a live
// CameraRig in a small level. The rig's tests read its free area and target position as fractions
// of the screen and compare them with what the camera really projects. RigLevel lays out pads, bar
// and button on a 1280 by 720 screen, and the expected numbers follow from that layout. Input goes
// through queued pointer and scroll events followed by a frame, so a result can be read only after
// that frame has run.
float Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// The tolerance of a hundredth of a pixel absorbs float rounding in the edges.
void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  EXPECT_NEAR(got.width, want.width, 0.01f);
  EXPECT_NEAR(got.height, want.height, 0.01f);
}

}  // namespace

TEST(ViewFraming, FreeAreaIsTheLargestRectangleClearOfEveryObstacle) {
  const Rect screen{0, 0, 1280, 720};
  const Rect leftPad{55, 65, 250, 420}, rightPad{965, 65, 250, 420};
  const Rect topBar{0, 636, 1280, 84};
  struct Row {
    const char* name;
    std::vector<Rect> obstacles;
    Rect free;
  };
  // The pads leave x from 55 + 250 = 305 to 965, which is 660 wide, and the bar starts at 636. A
  // strip 90 high at the bottom cuts the height to 636 - 90 = 546. In the split band the right
  // side wins with 640 against 560.
  const Row rows[] = {
      {"nothing shown", {}, screen},
      {"two pads and the top bar", {leftPad, rightPad, topBar}, {305, 0, 660, 636}},
      {"a banner strip at the bottom too",
       {leftPad, rightPad, topBar, {0, 0, 1280, 90}},
       {305, 90, 660, 546}},
      {"the wider side of a split band",
       {{560, 0, 80, 720}, {0, 0, 1280, 300}},
       {640, 300, 640, 420}},
      {"parts off the screen do not count", {{-500, -100, 700, 900}}, {200, 0, 1080, 720}},
      {"equal areas: the one nearer the centre",
       {{0, 0, 1280, 240}, {0, 480, 1280, 240}},
       {0, 240, 1280, 240}},
      {"nothing free", {{-1, -1, 1300, 800}}, screen},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const Rect free = ViewFraming::FreeArea(screen, r.obstacles);
    ExpectRect(free, r.free);
    // When nothing is free the whole screen is returned. It overlaps the obstacles by nature, so
    // the check below would fail.
    if (free == screen && !r.obstacles.empty()) continue;
    // Edges that merely touch count as no overlap, so an exact 0 is right even where the free area
    // borders a pad.
    for (const Rect& o : r.obstacles) EXPECT_EQ(Overlap(free, o), 0);
  }
}

TEST(ViewFraming, OutermostDropsWhatLiesInsideAnother) {
  // The label lies well within the button, and the caption ends exactly at its corner, 190 + 20 =
  // 210, which still counts as inside.
  const Rect button{100, 100, 110, 110}, label{110, 140, 90, 30}, caption{190, 190, 20, 20};
  // Starts inside the button but runs on to 280, so it must be kept.
  const Rect other{400, 100, 110, 110}, overlapping{180, 180, 100, 100};
  const std::vector<Rect> kept =
      ViewFraming::Outermost({label, button, caption, other, button, overlapping});
  // The button is passed in twice and kept once, and the survivors keep their input order.
  EXPECT_EQ(kept, (std::vector<Rect>{button, other, overlapping}));
  // What is dropped never changes the free area.
  const Rect screen{0, 0, 1280, 720};
  const Rect all = ViewFraming::FreeArea(screen, {label, button, caption, other, overlapping});
  EXPECT_EQ(ViewFraming::FreeArea(screen, kept), all);
}

TEST(ViewFraming, AimAtPutsTheTargetOnThePixel) {
  struct Row {
    const char* name;
    Vector3 eye, target;
    Vector2 pixel, screen;
    float fov;
  };
  const Row rows[] = {
      {"centre", {0, 10, -20}, {0, 0, 0}, {640, 360}, {1280, 720}, 55},
      {"low middle of the free column", {-12, 17, -18}, {0, 4, 6}, {635, 318}, {1280, 720}, 55},
      {"upper left", {3, 2, 5}, {-4, 6, 30}, {200, 600}, {1280, 720}, 60},
      {"target behind the eye's start", {0, 5, 0}, {2, 1, -15}, {900, 200}, {1280, 720}, 55},
      {"steeply below", {0, 30, 0}, {1, 0, 2}, {640, 300}, {1280, 720}, 55},
      {"looking up from a cab", {-1, 4, 1}, {0, 18, 7}, {640, 320}, {1280, 720}, 55},
      {"21:9", {10, 8, -10}, {0, 0, 0}, {1400, 250}, {1680, 720}, 55},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Engine::Reset();
    SceneManager::CreateScene("Test");
    // WorldToScreenPoint works from this size, so it has to match the one handed to AimAt or the
    // pixels could not agree.
    Screen::SetSize(static_cast<int>(r.screen.x), static_cast<int>(r.screen.y));
    GameObject* go = GameObject::Create("Cam");
    Camera* cam = go->AddComponent<Camera>();
    cam->fieldOfView = r.fov;
    go->transform().SetPositionAndRotation(
        r.eye, ViewFraming::AimAt(r.eye, r.target, r.pixel, r.screen, r.fov));
    const Vector3 p = cam->WorldToScreenPoint(r.target);
    // A point behind the camera can project onto the same pixel, so the depth is checked as well.
    EXPECT_GT(p.z, 0);
    EXPECT_NEAR(p.x, r.pixel.x, 0.5f);
    EXPECT_NEAR(p.y, r.pixel.y, 0.5f);
    EXPECT_NEAR(go->transform().eulerAngles().z, 0, 0.01f);  // no roll
  }
  // These tests have no fixture to tear down, so the last row's scene is dropped by hand.
  Engine::Reset();
}

namespace {

// A level in miniature: the gameplay camera, a crane-like working point, a cab, the
// menus' HUD with a pad on each side, a top bar and the camera button.
struct RigLevel : ::testing::Test {
  GameObject* camera = nullptr;
  GameObject* hook = nullptr;
  GameObject* cab = nullptr;
  GameObject* viewObject = nullptr;
  CameraRig* rig = nullptr;
  GameObject* leftPad = nullptr;
  GameObject* cameraButton = nullptr;

  void SetUp() override {
    Engine::Reset();
    SceneManager::CreateScene("Test");
    // The pixel numbers in the tests below, such as 305, 965 and 636, hold for this size only.
    Screen::SetSize(1280, 720);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* controls = Element("Controls", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    controls->GetComponent<RectTransform>()->StretchToParent();
    // Centred on {180, 275}, the pad covers x 55 to 305 and y 65 to 485. The right pad's centre is
    // at 1280 - 190 = 1090, so it starts at 965.
    leftPad = Element("LeftPad", controls, {0, 0}, {0, 0}, {180, 275}, {250, 420});
    leftPad->AddComponent<Image>();
    leftPad->AddComponent<Button>();
    Element("RightPad", controls, {1, 0}, {1, 0}, {-190, 275}, {250, 420})->AddComponent<Image>();
    GameObject* hudBar = Element("GamePlay", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Anchored along the top edge with no extra width, it spans the screen; its centre 42 below
    // the top and its height of 84 give y 636 to 720.
    GameObject* top = Element("TopBar", hudBar, {0, 1}, {1, 1}, {0, -42}, {0, 84});
    top->AddComponent<Image>();
    cameraButton = Element("CameraButton", top, {1, 0.5f}, {1, 0.5f}, {-136, 0}, {68, 68});
    cameraButton->AddComponent<Image>();
    cameraButton->AddComponent<Button>();
    // Hidden at first, so a visible button later shows that the rig switched it on.
    cameraButton->SetActive(false);

    camera = GameObject::Create("GamePlayCamera");
    camera->tag = "GamePlayCam";
    camera->AddComponent<Camera>()->fieldOfView = 55;
    hook = GameObject::Create("Hook");
    hook->transform().SetPosition({0, 4, 6});
    cab = GameObject::Create("Cab");
    cab->transform().SetPosition({-1.2f, 3, 1});

    viewObject = GameObject::Create("View");
    viewObject->transform().SetPositionAndRotation({-11.9f, 17.2f, -18.4f},
                                                   EulerToQuaternion({33, 35, 0}));
    // Camera and view object start in the same pose, the one the level view is checked against.
    camera->transform().SetPositionAndRotation(viewObject->transform().position(),
                                               viewObject->transform().rotation());
    rig = viewObject->AddComponent<CameraRig>();
    rig->target = &hook->transform();
    rig->cab = &cab->transform();
    // Added to the cab's position it gives the eye {-1.2, 4, 1} that the cab view is checked
    // against.
    rig->cabEye = {0, 1, 0};
    rig->button = "/Canvas/GamePlay/TopBar/CameraButton";
    rig->hud = {"/Canvas/Controls", "/Canvas/GamePlay"};
    // Lets the rig start and measure the free area before a test reads either.
    Frames(2);
  }
  void TearDown() override { Engine::Reset(); }

  static GameObject* Element(const char* name, GameObject* parent, Vector2 anchorMin,
                             Vector2 anchorMax, Vector2 at, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent->transform(), false);
    auto* r = go->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    // The offset runs from the anchors. Where both anchors coincide, size is the full size; where
    // they stretch, it is added to the anchored span.
    r->anchoredPosition = at;
    r->sizeDelta = size;
    return go;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(1.0f / 60);
  }
  void Click() {
    Button* b = cameraButton->GetComponent<Button>();
    // In a helper this ends only Click, not the calling test. The view then stays as it was, and
    // the caller's own checks show it.
    ASSERT_TRUE(b->IsReachable());
    const Vector2 at = cameraButton->GetComponent<RectTransform>()->screenRect().center();
    // Down and up are both queued before the frame, so one frame makes a complete click.
    EventSystem::Queue({PointerPhase::Down, 0, at});
    EventSystem::Queue({PointerPhase::Up, 0, at});
    Frames(1);
  }
  static void Pointer(PointerPhase phase, int id, Vector2 at) {
    // One event per frame, so the rig sees press, move and release in separate frames, as in a
    // slow drag.
    EventSystem::Queue({phase, id, at});
    Frames(1);
  }
  // The working point as the rig sees it now.
  void ExpectFramed() {
    EXPECT_TRUE(rig->targetClear);
    // Both sides are fractions of the screen with y upward, so the limits across are 305 / 1280
    // and 965 / 1280.
    EXPECT_GE(rig->targetScreen.x, rig->freeMin.x);
    EXPECT_LE(rig->targetScreen.x, rig->freeMax.x);
    EXPECT_GE(rig->targetScreen.y, rig->freeMin.y);
    EXPECT_LE(rig->targetScreen.y, rig->freeMax.y);
    // Settled, it sits at the free area's centre (318 px up, not the screen's 360).
    const Vector2 centre = (rig->freeMin + rig->freeMax) * 0.5f;
    // 0.01 of the screen is about 13 pixels across and 7 up.
    EXPECT_NEAR(rig->targetScreen.x, centre.x, 0.01f);
    EXPECT_NEAR(rig->targetScreen.y, centre.y, 0.01f);
    // A second opinion in pixels from the camera itself, in case the rig's own targetScreen were
    // wrong.
    const Vector3 p =
        camera->GetComponent<Camera>()->WorldToScreenPoint(hook->transform().position());
    EXPECT_GT(p.z, 0);
    EXPECT_FALSE(leftPad->GetComponent<RectTransform>()->screenRect().Contains({p.x, p.y}));
  }
};

}  // namespace

TEST_F(RigLevel, ButtonShowsAndCyclesLevelOrbitCabAndBack) {
  EXPECT_TRUE(cameraButton->activeSelf());
  EXPECT_EQ(rig->view, CameraView::Level);
  // The free column between the pads, under the top bar.
  EXPECT_NEAR(rig->freeMin.x, 305.0f / 1280, 1e-3f);
  EXPECT_NEAR(rig->freeMax.x, 965.0f / 1280, 1e-3f);
  // The area ends where the top bar begins, so the bar counts as an obstacle like the pads.
  EXPECT_NEAR(rig->freeMax.y, 636.0f / 720, 1e-3f);
  const Vector3 levelPos = viewObject->transform().position();
  EXPECT_NEAR(glm::distance(camera->transform().position(), levelPos), 0, 1e-4f);

  Click();
  EXPECT_EQ(rig->view, CameraView::Orbit);
  ExpectFramed();
  Click();
  EXPECT_EQ(rig->view, CameraView::Cab);
  EXPECT_NEAR(glm::distance(camera->transform().position(), Vector3(-1.2f, 4, 1)), 0, 1e-4f);
  ExpectFramed();
  Click();
  EXPECT_EQ(rig->view, CameraView::Level);
  EXPECT_NEAR(glm::distance(camera->transform().position(), levelPos), 0, 1e-4f);

  // Cleared while the level view is on, so the next two clicks go to orbit and straight back.
  rig->cab = nullptr;  // a machine without a cab: orbit goes straight back to the level view
  Click();
  Click();
  EXPECT_EQ(rig->view, CameraView::Level);

  // Takes effect in the frame that follows, which is why the button is checked after it.
  Destroy(viewObject);
  Frames(1);
  EXPECT_FALSE(cameraButton->activeSelf());
}

TEST_F(RigLevel, WorkingPointStaysFramedWhereverItGoes) {
  // From the level view, one click reaches the orbit and the second the cab.
  Click();
  Click();  // cab
  struct Row {
    const char* name;
    Vector3 at;
  };
  const Row rows[] = {
      {"under the boom head", {0, 4, 6}},
      {"far out, low", {0, 0.5f, 18}},
      {"high up", {0, 19, 6}},
      {"slewed right", {14, 3, 2}},
      {"slewed left, behind", {-12, 3, -3}},
      {"just off the ground", {5, 0.2f, 8}},
  };
  // The cab comes first because the clicks above end there. Reaching the orbit then takes two
  // more, through the level view.
  for (CameraView v : {CameraView::Cab, CameraView::Orbit}) {
    while (rig->view != v) Click();
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.name) + (v == CameraView::Orbit ? " (orbit)" : " (cab)"));
      hook->transform().SetPosition(r.at);
      // 1.5 s, since the point jumps from row to row while the orbit follows it gradually.
      Frames(90);  // the orbit centre catches up
      ExpectFramed();
      // Matters most for the row at height 0.2, where following the point down could bring the
      // camera too low.
      EXPECT_GE(camera->transform().position().y, rig->minHeight - 1e-3f);
    }
  }
}

TEST_F(RigLevel, WorldMarkersFollowEveryView) {
  GameObject::Create("Markers")->AddComponent<WorldMarkerOverlay>();
  auto* marker = hook->AddComponent<WorldMarker>();
  // Puts the marker exactly on the hook's origin, the point the camera projection below is taken
  // from.
  marker->offset = {0, 0, 0};
  WorldMarkerOverlay::instance()->FollowActiveCamera();
  // Each pass uses the next view and moves the hook, from {0, 2, 8} to {6, 10, 8}, so a marker
  // drawn from an old camera pose would be off.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    hook->transform().SetPosition({3.0f * i, 2 + 4.0f * i, 8});
    Frames(2);
    Rect drawn;
    ASSERT_TRUE(WorldMarkerOverlay::instance()->MarkerScreenRect(*marker, drawn));
    const Vector3 p =
        camera->GetComponent<Camera>()->WorldToScreenPoint(hook->transform().position());
    EXPECT_NEAR(drawn.center().x, p.x, 0.5f);
    EXPECT_NEAR(drawn.center().y, p.y, 0.5f);
    if (rig->view != CameraView::Level) {
      // The overlay gives pixels and the rig fractions, so the marker's centre is divided by the
      // screen size.
      EXPECT_NEAR(drawn.center().x / 1280, rig->targetScreen.x, 1e-3f);
      EXPECT_NEAR(drawn.center().y / 720, rig->targetScreen.y, 1e-3f);
    }
    Click();  // level view, orbit, cab
  }
}

TEST_F(RigLevel, AVehicleCameraShowsTheLevelViewAndStepsAsideForTheOthers) {
  GameObject* chase = GameObject::Create("ChaseCam");
  chase->transform().SetPositionAndRotation({0, 6, -8}, EulerToQuaternion({25, 0, 0}));
  Camera* chaseCam = chase->AddComponent<Camera>();
  chaseCam->depth = 2;  // outranks the gameplay camera
  // Assigned after the rig has started, so it must be taken up while running.
  rig->levelCamera = chaseCam;
  Frames(1);
  EXPECT_EQ(Camera::active(), chaseCam);
  Click();
  EXPECT_EQ(rig->view, CameraView::Orbit);
  // With its depth the vehicle camera would stay active over the gameplay camera, so it has to be
  // disabled for the orbit to be seen.
  EXPECT_FALSE(chaseCam->enabled());
  EXPECT_EQ(Camera::active(), camera->GetComponent<Camera>());
  ExpectFramed();
  Click();  // cab
  EXPECT_FALSE(chaseCam->enabled());
  Click();  // the level view again: the vehicle's camera
  EXPECT_EQ(rig->view, CameraView::Level);
  EXPECT_TRUE(chaseCam->enabled());
  EXPECT_EQ(Camera::active(), chaseCam);
}

TEST_F(RigLevel, DragTurnsPinchAndWheelZoomButNotFromAButton) {
  Click();
  ASSERT_EQ(rig->view, CameraView::Orbit);
  // The checks below measure change from these, so they hold for whatever angles the orbit starts
  // with.
  const float yaw = rig->yaw, pitch = rig->pitch;
  // A drag that begins on a pad is the pad's.
  const Vector2 onPad = leftPad->GetComponent<RectTransform>()->screenRect().center();
  // The press lies on the pad and the move leaves it by 300 pixels. Where the drag began decides,
  // not where it is now.
  Pointer(PointerPhase::Down, 0, onPad);
  Pointer(PointerPhase::Move, 0, onPad + Vector2(300, 0));
  Pointer(PointerPhase::Up, 0, onPad + Vector2(300, 0));
  EXPECT_FLOAT_EQ(rig->yaw, yaw);
  // So is a right-drag of the mouse that begins on it.
  Pointer(PointerPhase::Down, kLookOnlyPointerId, onPad);
  Pointer(PointerPhase::Move, kLookOnlyPointerId, onPad + Vector2(300, 0));
  Pointer(PointerPhase::Up, kLookOnlyPointerId, onPad + Vector2(300, 0));
  EXPECT_FLOAT_EQ(rig->yaw, yaw);

  // One finger on free space turns the orbit and tilts it.
  Pointer(PointerPhase::Down, 0, {500, 300});
  Pointer(PointerPhase::Move, 0, {600, 260});
  Pointer(PointerPhase::Up, 0, {600, 260});
  // The finger went 100 pixels right and 300 - 260 = 40 down; moving down raises the pitch.
  EXPECT_NEAR(rig->yaw, yaw + 100 * rig->turnRate, 1e-3f);
  EXPECT_NEAR(rig->pitch, pitch + 40 * rig->turnRate, 1e-3f);
  ExpectFramed();
  // The mouse's right button does the same from free space.
  Pointer(PointerPhase::Down, kLookOnlyPointerId, {500, 300});
  Pointer(PointerPhase::Move, kLookOnlyPointerId, {450, 300});
  Pointer(PointerPhase::Up, kLookOnlyPointerId, {450, 300});
  // 50 pixels to the left take back half of the 100 turned before.
  EXPECT_NEAR(rig->yaw, yaw + 50 * rig->turnRate, 1e-3f);

  // Two fingers spreading to twice their span halve the distance; no turn meanwhile.
  rig->distance = 30;
  // Saved after the drags, so the pinch can be shown to leave the heading alone.
  const float turned = rig->yaw;
  Pointer(PointerPhase::Down, 1, {500, 360});
  Pointer(PointerPhase::Down, 2, {700, 360});
  // The span grows from 200 to 250 and then to 400, so the distance goes from 30 to 24 and then to
  // 15. Moving one finger at a time must give the same result as both at once.
  Pointer(PointerPhase::Move, 1, {450, 360});
  Pointer(PointerPhase::Move, 2, {850, 360});
  EXPECT_NEAR(rig->distance, 15, 0.01f);
  EXPECT_FLOAT_EQ(rig->yaw, turned);
  Pointer(PointerPhase::Move, 1, {0, 360});
  // The span of 1280 against 400 would bring 15 down to about 4.7, so the lower limit has to hold
  // it.
  Pointer(PointerPhase::Move, 2, {1280, 360});
  EXPECT_FLOAT_EQ(rig->distance, rig->minDistance);  // held in range
  Pointer(PointerPhase::Up, 1, {0, 360});
  Pointer(PointerPhase::Up, 2, {1280, 360});

  // The wheel: a notch toward the user zooms out by zoomRate.
  const float before = rig->distance;
  Input::QueueScroll(-1);
  Frames(1);
  // The pinch left the distance at its minimum, so there is room to zoom out, and dividing by less
  // than 1 makes it grow.
  EXPECT_NEAR(rig->distance, before / (1 - rig->zoomRate), 0.01f);
  // A hundred notches in a single frame must stop at the upper limit.
  Input::QueueScroll(-100);
  Frames(1);
  EXPECT_FLOAT_EQ(rig->distance, rig->maxDistance);
  ExpectFramed();
}

TEST_F(RigLevel, WithoutItsTargetTheRigLogsAndStaysIdle) {
  GameObject* other = GameObject::Create("Other");
  // A second rig beside the fixture's working one, with no target set.
  auto* idle = other->AddComponent<CameraRig>();
  idle->button = "";
  Frames(1);
  // Called directly, since no button leads to this rig.
  idle->NextView();
  Frames(1);
  EXPECT_EQ(idle->view, CameraView::Level);
  const auto& entries = Log::History();
  // The history also holds what the fixture caused, so one entry naming both this object and the
  // missing field is enough.
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const LogEntry& e) {
    return e.text.find("/Other") != std::string::npos && e.text.find("target") != std::string::npos;
  }));
}
