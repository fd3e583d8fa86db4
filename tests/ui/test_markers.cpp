// World markers: drawn over their objects through the overlay's camera, switched per
// marker and all at once, and following the camera the game switches to.
#include "platform/render/Camera.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/WorldMarker.h"
#include "platform/ui/WorldMarkerOverlay.h"
#include "tests/ui/UiFixture.h"

using namespace ws;

namespace {
Camera& MakeCamera(const char* name, Vector3 at, float depth) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(at);
  Camera* c = go->AddComponent<Camera>();
  c->depth = depth;
  return *c;
}

// Centres of the marker quads drawn in the last frame.
std::vector<Vector2> DrawnMarkers() {
  std::vector<Vector2> out;
  for (const UiDrawItem& item : UiDrawList::LastFrame().items)
    if (item.sortingOrder == -1) out.push_back(std::get<UiQuad>(item.shape).rect.center());
  return out;
}
}  // namespace

TEST_F(UiFixture, MarkersDrawOverTheirObjectsUntilSwitchedOff) {
  EXPECT_EQ(WorldMarkerOverlay::instance(), nullptr);
  GameObject* overlayObject = GameObject::Create("Markers");
  WorldMarkerOverlay* overlay = overlayObject->AddComponent<WorldMarkerOverlay>();
  ASSERT_EQ(WorldMarkerOverlay::instance(), overlay);
  MakeCamera("Cam", {0, 0, 0}, 0);
  GameObject* load = GameObject::Create("Load");
  load->transform().SetPosition({0, -1, 10});
  WorldMarker* m = load->AddComponent<WorldMarker>();  // 1 m above: straight ahead
  Frames(1);
  ASSERT_EQ(DrawnMarkers().size(), 1u);
  EXPECT_NEAR(DrawnMarkers()[0].x, 640, 0.01f);
  EXPECT_NEAR(DrawnMarkers()[0].y, 360, 0.01f);

  struct Step {
    const char* name;
    std::function<void()> change;
    size_t drawn;
  };
  const Step steps[] = {
      {"marker hidden", [&] { m->Hide(); }, 0},
      {"marker shown", [&] { m->Show(); }, 1},
      {"render switch off", [&] { overlay->SetRenderEnabled(false); }, 0},
      {"render switch on", [&] { overlay->SetRenderEnabled(true); }, 1},
      {"object inactive", [&] { load->SetActive(false); }, 0},
      {"object back", [&] { load->SetActive(true); }, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    Frames(1);
    EXPECT_EQ(DrawnMarkers().size(), s.drawn);
  }
  Destroy(overlayObject);
  Frames(1);  // gone at the end of this frame
  EXPECT_EQ(WorldMarkerOverlay::instance(), nullptr);
  Frames(1);
  EXPECT_TRUE(DrawnMarkers().empty());
}

TEST_F(UiFixture, MarkersFollowTheCameraTheyAreAskedTo) {
  WorldMarkerOverlay* overlay = GameObject::Create("Markers")->AddComponent<WorldMarkerOverlay>();
  Camera& walk = MakeCamera("Walk", {0, 0, 0}, 1);
  GameObject* target = GameObject::Create("Target");
  target->transform().SetPosition({0, -1, 10});
  target->AddComponent<WorldMarker>();
  EXPECT_EQ(overlay->camera(), &walk);

  Camera& drive = MakeCamera("Drive", {5, 0, 0}, 0);  // lower depth: not active yet
  walk.SetEnabled(false);                             // entering the vehicle
  overlay->FollowActiveCamera();
  EXPECT_EQ(overlay->camera(), &drive);
  Frames(1);
  ASSERT_EQ(DrawnMarkers().size(), 1u);
  EXPECT_LT(DrawnMarkers()[0].x, 640);  // seen from 5 m to the right: left of centre

  walk.SetEnabled(true);  // a higher camera comes back, but the overlay keeps its choice
  EXPECT_EQ(overlay->camera(), &drive);
  drive.SetEnabled(false);  // its camera gone: the active one serves
  EXPECT_EQ(overlay->camera(), &walk);
}

TEST_F(UiFixture, MarkersBehindTheCameraStickToTheEdgeOrVanish) {
  WorldMarkerOverlay* overlay = GameObject::Create("Markers")->AddComponent<WorldMarkerOverlay>();
  MakeCamera("Cam", {0, 0, 0}, 0);
  GameObject* behind = GameObject::Create("Behind");
  behind->transform().SetPosition({3, 0, -10});
  WorldMarker* m = behind->AddComponent<WorldMarker>();
  Rect r;
  ASSERT_TRUE(overlay->MarkerScreenRect(*m, r));
  EXPECT_GE(r.x, 0);
  EXPECT_LE(r.xMax(), 1280);
  EXPECT_GE(r.y, 0);
  EXPECT_LE(r.yMax(), 720);
  m->clampToScreen = false;
  EXPECT_FALSE(overlay->MarkerScreenRect(*m, r));
}
