// Getting into and out of a vehicle in a tiny headless world: two buttons, two control
// groups, a vehicle camera, and the on-foot camera, weapons, player and effects under
// one parent.
#include <gtest/gtest.h>

#include "game/machines/EnterExitVehicle.h"
#include "game/machines/MenuLinks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/WorldMarkerOverlay.h"

using namespace ws;

namespace {

// Starts each test on foot, with the component already started and its click handlers in place.
// The vehicle stands at the origin, so the local offsets of the on-foot objects are also their
// offsets from the vehicle.
struct EnterExitTest : ::testing::Test {
  EnterExitVehicle* link = nullptr;
  GameObject *vehicle = nullptr, *onFoot = nullptr, *player = nullptr;
  Camera *fpsCam = nullptr, *vehicleCam = nullptr;
  Button *enter = nullptr, *leave = nullptr;
  WorldMarkerOverlay* overlay = nullptr;

  void SetUp() override {
    Engine::Reset();
    Log::SetEchoToStderr(false);
    SceneManager::CreateScene("Test");
    enter = GameObject::Create("Enter")->AddComponent<Button>();
    leave = GameObject::Create("Leave")->AddComponent<Button>();
    // The exit button, the driving controls and the vehicle camera begin inactive, which is the
    // on-foot state that Expect(false) describes.
    leave->gameObject().SetActive(false);
    GameObject* footControls = GameObject::Create("FootControls");
    GameObject* driveControls = GameObject::Create("DriveControls");
    driveControls->SetActive(false);
    // An overview camera stays on throughout: the markers must follow the switch, not
    // fall back to whatever camera is active.
    GameObject* overview = GameObject::Create("Overview");
    overview->AddComponent<Camera>()->depth = -1;
    overlay = GameObject::Create("Markers")->AddComponent<WorldMarkerOverlay>();

    onFoot = GameObject::Create("OnFoot");
    // The four on-foot objects share one parent but have different local places, so a test can
    // check both that they return to that parent and where they end up.
    auto child = [&](const char* name, Vector3 at) {
      GameObject* go = GameObject::Create(name);
      go->transform().SetParent(&onFoot->transform(), false);
      go->transform().SetLocalPosition(at);
      return go;
    };
    GameObject* cam = child("FPS_Camera", {2, 1.7f, 0});
    fpsCam = cam->AddComponent<Camera>();
    GameObject* weapons = child("FPS_Weapons", {2, 1.2f, 0.3f});
    player = child("FPS_Player", {2, 0.9f, 0});
    GameObject* effects = child("FPS_Effects", {2, 0, 0});

    vehicle = GameObject::Create("Truck");
    GameObject* vcam = GameObject::Create("VehicleCam");
    vcam->transform().SetParent(&vehicle->transform(), false);
    vehicleCam = vcam->AddComponent<Camera>();
    vcam->SetActive(false);

    link = vehicle->AddComponent<EnterExitVehicle>();
    link->btnEnter = enter;
    link->btnExit = leave;
    link->fps_controls = footControls;
    link->driving_controls = driveControls;
    link->vehicle_camera = vcam;
    link->FPS_Camera = cam;
    link->FPS_Weapons = weapons;
    link->FPS_Player = player;
    link->FPS_Effects = effects;
    // The references have to be set before this frame: in it the component starts, checks them,
    // registers with the buttons and notes the former parent.
    Frame();
    // Gives the overlay a camera before the first switch. From then on the component has to move
    // it between the two cameras.
    overlay->FollowActiveCamera();
  }
  void TearDown() override { Engine::Reset(); }
  static void Frame() { Engine::Get().RunFrame(0.02f); }
  // Called straight after a click with no frame in between, so the whole switch has to be finished
  // when Invoke returns.
  void Expect(bool driving) {
    EXPECT_EQ(enter->gameObject().activeSelf(), !driving);
    EXPECT_EQ(leave->gameObject().activeSelf(), driving);
    EXPECT_EQ(link->driving_controls->activeSelf(), driving);
    EXPECT_EQ(link->vehicle_camera->activeSelf(), driving);
    EXPECT_EQ(link->fps_controls->activeSelf(), !driving);
    for (GameObject* go : {link->FPS_Camera.get(), link->FPS_Weapons.get(), link->FPS_Player.get(),
                           link->FPS_Effects.get()}) {
      SCOPED_TRACE(go->name);
      EXPECT_EQ(go->activeSelf(), !driving);
      // While driving, the four objects hang directly under the vehicle, so they travel with it
      // although they are inactive.
      EXPECT_EQ(go->transform().parent(), driving ? &vehicle->transform() : &onFoot->transform());
    }
    EXPECT_EQ(overlay->camera(), driving ? vehicleCam : fpsCam);
  }
};

TEST_F(EnterExitTest, ButtonsSwitchBetweenWalkingAndDriving) {
  enter->onClick.Invoke();
  Expect(true);
  Frame();
  leave->onClick.Invoke();
  Expect(false);
  Frame();
  // The second entry shows that the handlers outlive a button being switched off and on, and that
  // leaving restores everything that entering needs.
  enter->onClick.Invoke();
  Expect(true);
}

TEST_F(EnterExitTest, LeavingAfterADrivePutsThePlayerBesideTheVehicle) {
  // Taken before entering, in the vehicle's own space, as the place where the player should
  // reappear relative to the vehicle.
  const Vector3 offset = vehicle->transform().InverseTransformPoint(player->transform().position());
  enter->onClick.Invoke();
  Frame();
  // The quarter turn makes the check sensitive to rotation: the offset (2, 0.9, 0) should come out
  // at (40, 0.9, 23), whereas adding it unrotated would give (42, 0.9, 25).
  vehicle->transform().SetPositionAndRotation({40, 0, 25}, AngleAxis(90, {0, 1, 0}));
  Frame();
  leave->onClick.Invoke();
  const Vector3 expected = vehicle->transform().TransformPoint(offset);
  EXPECT_NEAR(glm::distance(player->transform().position(), expected), 0, 1e-4);
  EXPECT_GT(glm::distance(player->transform().position(), Vector3(2, 0.9f, 0)), 30);
}

TEST_F(EnterExitTest, TheFormerParentIsTakenOnceAtStart) {
  GameObject* elsewhere = GameObject::Create("Elsewhere");
  // Moved after the component has started. A component that read the parent on entering would put
  // the camera back under Elsewhere.
  link->FPS_Camera->transform().SetParent(&elsewhere->transform(), true);
  enter->onClick.Invoke();
  leave->onClick.Invoke();
  EXPECT_EQ(link->FPS_Camera->transform().parent(), &onFoot->transform());
}

// Uses no fixture, since the fixture fills in every reference. It therefore resets the engine
// itself at both ends.
TEST(EnterExitVehicle, AnEmptyReferenceLeavesItIdle) {
  Engine::Reset();
  Log::SetEchoToStderr(false);
  SceneManager::CreateScene("Test");
  auto* enter = GameObject::Create("Enter")->AddComponent<Button>();
  auto* link = GameObject::Create("Truck")->AddComponent<EnterExitVehicle>();
  link->btnEnter = enter;
  // Marks the end of the log before the component starts, so messages from the setup are not
  // counted.
  const size_t from = Log::History().size();
  Engine::Get().RunFrame(0.02f);
  int errors = 0;
  for (size_t i = from; i < Log::History().size(); ++i)
    errors += Log::History()[i].text.starts_with("/Truck EnterExitVehicle.");
  EXPECT_EQ(errors, 8);     // every reference but btnEnter
  enter->onClick.Invoke();  // nothing registered, nothing switched
  // Calls the switch directly, past the button, so the component must refuse by itself and not
  // merely lack a click handler.
  link->Enter();
  EXPECT_TRUE(enter->gameObject().activeSelf());
  Engine::Reset();
}

TEST(MenuLinks, FillsReferencesFromPathsAtWake) {
  Engine::Reset();
  Log::SetEchoToStderr(false);
  SceneManager::CreateScene("Test");
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* b = GameObject::Create("GetIn");
  b->transform().SetParent(&canvas->transform(), false);
  auto* button = b->AddComponent<Button>();
  GameObject* truck = GameObject::Create("Truck");
  // Inactive while the components are added and filled in, because the links are resolved on
  // waking and their lists must be complete by then.
  truck->SetActive(false);
  auto* link = truck->AddComponent<EnterExitVehicle>();
  auto* links = truck->AddComponent<MenuLinks>();
  links->component = "EnterExitVehicle";
  // Fields and paths are paired by index, so the two lists must keep the same order and length.
  links->fields = {"btnEnter", "driving_controls", "btnExit"};
  links->paths = {"/Canvas/GetIn", "/Canvas", "/Canvas/Missing"};
  truck->SetActive(true);
  // No frame has run, so the links were resolved inside SetActive. What is stored depends on the
  // type of the field: here the Button found on the object, in the next check the object itself.
  EXPECT_EQ(link->btnEnter.get(), button);
  EXPECT_EQ(link->driving_controls.get(), canvas);
  EXPECT_FALSE(link->btnExit);  // no such object: left empty for the component to report
  Engine::Reset();
}

}  // namespace
