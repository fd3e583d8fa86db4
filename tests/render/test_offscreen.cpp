// Real GL rendering through SDL's offscreen driver (Mesa llvmpipe): a lit box on a
// ground plane, its shadow, the clear colour around it, a UI quad on top, and the
// screenshot file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/gl/GlTextures.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderPrimitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/Sky.h"
#include "platform/render/UiDrawList.h"
#include "platform/sdl/RenderApp.h"

using namespace ws;

namespace {
const Color kClear{0.1f, 0.2f, 0.6f, 1};

struct Offscreen : ::testing::Test {
  static void SetUpTestSuite() {
    std::string error;
    opened = RenderApp::OpenWindow({.offscreen = true, .width = 320, .height = 240}, &error);
    openError = error;
  }
  static void TearDownTestSuite() { RenderApp::CloseWindow(); }
  void SetUp() override {
    ASSERT_TRUE(opened) << openError;
    Engine::Reset();
    SceneManager::CreateScene("Test");
  }
  static inline bool opened = false;
  static inline std::string openError;

  // Camera 6 m in front of the origin, a little above, looking at it.
  Camera* MakeCamera() {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = kClear;
    cam->transform().SetPosition({0, 2, -6});
    cam->transform().LookAt({0, 0.5f, 0});
    return cam;
  }
  // Camera `distance` m in front of the origin, looking straight at it along +z.
  Camera* MakeFrontCamera(float distance) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = kClear;
    cam->transform().SetPosition({0, 0, -distance});
    return cam;
  }
  Light* MakeSun(Vector3 euler) {
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform().SetEulerAngles(euler);
    return sun;
  }
  MeshRenderer* MakeShape(const char* mesh, Color c, Vector3 at, Vector3 scale = {1, 1, 1}) {
    auto* r = GameObject::Create(mesh)->AddComponent<MeshRenderer>();
    r->mesh = Mesh::BuiltIn(mesh);
    r->SetSharedMaterial(Material::Create(c));
    r->transform().SetPosition(at);
    r->transform().SetLocalScale(scale);
    return r;
  }
  static bool Near(Color32 a, Color b, int tolerance = 1) {
    Color32 e = Color32::From(b);
    return std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
           std::abs(a.b - e.b) <= tolerance;
  }
  static int Luma(Color32 c) { return c.r + c.g + c.b; }
  // Screen pixel of a world point.
  static Color32 At(const Texture& shot, const Camera& cam, Vector3 world) {
    Vector3 p = cam.WorldToScreenPoint(world);
    return shot.GetPixel32(int(p.x), int(p.y));
  }
};
}  // namespace

TEST_F(Offscreen, LitBoxDiffersFromTheClearColourWhereItIs) {
  Camera* cam = MakeCamera();
  MakeSun({40, 30, 0});
  MakeShape("Cube", {0.9f, 0.2f, 0.1f, 1}, {0, 0.5f, 0});
  Engine::Get().RunFrame(1 / 60.0f);

  TexturePtr shot = RenderApp::Capture();
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), Screen::width());
  ASSERT_EQ(shot->width(), 320);
  ASSERT_EQ(shot->height(), 240);
  Color32 box = At(*shot, *cam, {0, 0.5f, 0});
  EXPECT_FALSE(Near(box, kClear, 8)) << int(box.r) << "," << int(box.g) << "," << int(box.b);
  EXPECT_GT(box.r, box.g + 40) << "the box keeps its red colour under the light";
  for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}}) {
    Color32 corner = shot->GetPixel32(x, y);
    EXPECT_TRUE(Near(corner, kClear)) << "corner " << x << "," << y << ": " << int(corner.r) << ","
                                      << int(corner.g) << "," << int(corner.b);
  }
  // The face turned to the light is brighter than the one turned away.
  Color32 front = At(*shot, *cam, {0, 0.5f, -0.5f});  // faces the camera, light from behind-left
  Color32 top = At(*shot, *cam, {0, 1.0f, 0.1f});
  EXPECT_NE(Luma(front), Luma(top));

  std::string path = ::testing::TempDir() + "/worksite_offscreen.png";
  ASSERT_TRUE(RenderApp::Screenshot(path));
  auto back = Texture::LoadFile(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width(), 320);
  EXPECT_TRUE(Near(back->GetPixel32(0, 0), kClear));
  std::remove(path.c_str());
}

TEST_F(Offscreen, BoxCastsAShadowOnTheGroundOnlyWhenShadowsAreOn) {
  Camera* cam = MakeCamera();
  Light* sun = MakeSun({90, 0, 0});  // straight down: the shadow lies under the box
  sun->shadowStrength = 1;
  MakeShape("Plane", {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0});
  MakeShape("Cube", {0.8f, 0.8f, 0.8f, 1}, {0, 2.5f, 0}, {1.5f, 0.2f, 1.5f});  // a floating slab
  // Under the slab, seen past its front edge; and open ground to the side.
  Vector3 shaded{0, 0, -0.2f}, open{2.5f, 0, -0.2f};
  struct Row {
    const char* name;
    bool shadows;
  };
  for (Row r : {Row{"shadows on", true}, Row{"shadows off", false}}) {
    SCOPED_TRACE(r.name);
    sun->shadows = r.shadows;
    Engine::Get().RunFrame(1 / 60.0f);
    TexturePtr shot = RenderApp::Capture();
    ASSERT_NE(shot, nullptr);
    int inShadow = Luma(At(*shot, *cam, shaded)), inLight = Luma(At(*shot, *cam, open));
    if (r.shadows)
      EXPECT_LT(inShadow, inLight - 60) << inShadow << " vs " << inLight;
    else
      EXPECT_NEAR(inShadow, inLight, 6);
  }
}

// The shadow map is kept between frames while nothing that casts changes: moving a
// caster or editing its mesh must still move the shadow.
TEST_F(Offscreen, ShadowFollowsAMovedCasterAndAnEditedMesh) {
  Camera* cam = MakeCamera();
  Light* sun = MakeSun({90, 0, 0});
  sun->shadowStrength = 1;
  MakeShape("Plane", {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0});
  MeshRenderer* slab = MakeShape("Cube", {0.8f, 0.8f, 0.8f, 1}, {0, 2.5f, 0}, {1.5f, 0.2f, 1.5f});
  slab->mesh = Mesh::Box();  // a mesh of its own, edited below
  Vector3 left{0, 0, -0.2f}, right{2.5f, 0, -0.2f};
  auto shade = [&](Vector3 at) {
    Engine::Get().RunFrame(1 / 60.0f);
    TexturePtr shot = RenderApp::Capture();
    return shot ? Luma(At(*shot, *cam, at)) : -1;
  };
  ASSERT_LT(shade(left), shade(right) - 60) << "shadow under the slab";
  EXPECT_LT(shade(left), shade(right) - 60) << "an unchanged frame keeps it";

  slab->transform().SetPosition({2.5f, 2.5f, 0});
  EXPECT_LT(shade(right), shade(left) - 60) << "the shadow moved with the slab";

  for (Vector3& v : slab->mesh->vertices) v.x -= 2.5f / 1.5f;  // back over the left spot
  slab->mesh->RecalculateBounds();
  slab->mesh->MarkChanged();
  EXPECT_LT(shade(left), shade(right) - 60) << "the shadow follows the edited mesh";
}

// Casters that stand still are kept in a cached shadow map and only the moving ones
// are drawn over a copy of it. What reaches the screen must not show it: each frame is
// drawn again with the cache off (every caster at once) and compared pixel for pixel.
namespace {
struct ShadowCache : Offscreen {
  void TearDown() override { RenderSettings::Get().cacheStillShadows = true; }

  // Runs a frame and returns how its shadow map was made.
  static ShadowMapPass Frame() {
    Engine::Get().RunFrame(1 / 60.0f);
    return Graphics::drawCounters().shadowPass;
  }
  // The frame as it is, then drawn again with every caster at once: the same pixels.
  static TexturePtr ExpectSameAsFullRedraw() {
    TexturePtr cached = RenderApp::Capture();
    RenderSettings::Get().cacheStillShadows = false;
    TexturePtr full = RenderApp::Capture();
    const ShadowMapPass fullPass = Graphics::drawCounters().shadowPass;
    RenderSettings::Get().cacheStillShadows = true;
    if (!cached || !full) {
      ADD_FAILURE() << "no capture";
      return nullptr;
    }
    EXPECT_EQ(fullPass, ShadowMapPass::Full) << "the reference drew every caster";
    int differing = 0;
    std::string first;
    for (int y = 0; y < cached->height(); ++y)
      for (int x = 0; x < cached->width(); ++x) {
        Color32 a = cached->GetPixel32(x, y), b = full->GetPixel32(x, y);
        if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
        if (differing++ == 0)
          first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(Luma(a)) +
                  " vs " + std::to_string(Luma(b));
      }
    EXPECT_EQ(differing, 0) << "pixels differ from a full redraw, first at " << first;
    return cached;
  }
};
}  // namespace

TEST_F(ShadowCache, MovingAndStandingCastersDrawTheSamePixelsAsAFullRedraw) {
  Camera* cam = MakeCamera();
  cam->transform().SetPosition({0, 3, -4});
  cam->transform().LookAt({0, 0.5f, 0.7f});
  Light* sun = MakeSun({50, 200, 0});  // slanted towards the camera, across other casters
  sun->shadows = true;
  sun->shadowStrength = 0.8f;
  MakeShape("Plane", {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0});
  // Standing: a row of shapes; moving: a slab and a sphere sweeping over them, and a
  // cylinder turning in place among them.
  MakeShape("Cube", {0.9f, 0.6f, 0.1f, 1}, {-1.5f, 0.5f, 0.5f});
  MakeShape("Sphere", {0.3f, 0.3f, 0.35f, 1}, {0, 0.5f, 0.8f});
  MakeShape("Cone", {0.8f, 0.2f, 0.15f, 1}, {1.5f, 0.5f, 0.3f});
  MakeShape("Capsule", {0.2f, 0.4f, 0.8f, 1}, {0.7f, 1, 2});
  MeshRenderer* slab = MakeShape("Cube", {0.7f, 0.7f, 0.7f, 1}, {-2, 2, 0}, {1.2f, 0.15f, 0.8f});
  MeshRenderer* ball = MakeShape("Sphere", {0.9f, 0.9f, 0.2f, 1}, {2, 1.5f, 0.5f}, Vector3(0.6f));
  MeshRenderer* drum = MakeShape("Cylinder", {0.5f, 0.8f, 0.3f, 1}, {-0.7f, 0.6f, 1.5f});
  struct Row {
    const char* name;
    bool softShadows;
  };
  for (Row r : {Row{"one tap", false}, Row{"four taps", true}}) {
    SCOPED_TRACE(r.name);
    RenderSettings::Get().softShadows = r.softShadows;
    slab->transform().SetPosition({-2, 2, 0});
    ball->transform().SetPosition({2, 1.5f, 0.5f});
    int moving = 0;
    for (int i = 0; i < 2 * RenderSettings::kStillFramesToCache; ++i) {
      slab->transform().Translate({0.2f, 0, 0.02f});
      ball->transform().Translate({-0.15f, 0, 0});
      drum->transform().Rotate({0, 0, 1}, 7);
      if (Frame() != ShadowMapPass::Moving) continue;
      ++moving;
      ASSERT_NE(ExpectSameAsFullRedraw(), nullptr);
    }
    EXPECT_GE(moving, RenderSettings::kStillFramesToCache - 1)
        << "once the standing shapes are cached, only the moving ones are drawn";
    EXPECT_EQ(Graphics::stats().movingCasters, 3);
    // The shadows are there to compare: without them the picture changes.
    TexturePtr shadowed = RenderApp::Capture();
    sun->shadows = false;
    TexturePtr plain = RenderApp::Capture();
    sun->shadows = true;
    ASSERT_TRUE(shadowed && plain);
    int darker = 0;
    for (int y = 0; y < plain->height(); ++y)
      for (int x = 0; x < plain->width(); ++x)
        darker += Luma(shadowed->GetPixel32(x, y)) + 30 < Luma(plain->GetPixel32(x, y));
    EXPECT_GT(darker, 3000);
  }
}

// A caster moves, stops long enough to join the cached map, and moves again: its shadow
// follows it each time, and where it stood the ground is lit again (the cached map is
// made again without it).
TEST_F(ShadowCache, ShadowFollowsACasterThatMovesStopsAndMovesAgain) {
  Camera* cam = MakeCamera();
  Light* sun = MakeSun({90, 0, 0});  // straight down: the shadow lies under the slab
  sun->shadowStrength = 1;
  MakeShape("Plane", {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0});
  MakeShape("Cube", {0.8f, 0.8f, 0.8f, 1}, {0, 0.4f, 2}, Vector3(0.8f));  // stands throughout
  MeshRenderer* slab = MakeShape("Cube", {0.8f, 0.8f, 0.8f, 1}, {-1.5f, 2.5f, 0}, {1, 0.2f, 1});
  const int settle = RenderSettings::kStillFramesToCache + 3;
  for (int i = 0; i < settle; ++i) Frame();
  ASSERT_EQ(Graphics::stats().movingCasters, 0) << "everything stood still long enough";

  struct Row {
    const char* name;
    float from, to;  // the slab's x over the phase's frames
    ShadowMapPass last;
    int movingCasters;  // at the end of the phase
  };
  const Row rows[] = {
      {"moves", -1.5f, 0, ShadowMapPass::Moving, 1},
      {"stops", 0, 0, ShadowMapPass::Kept, 0},
      {"moves again", 0, 1.5f, ShadowMapPass::Moving, 1},
      {"stops again", 1.5f, 1.5f, ShadowMapPass::Kept, 0},
      {"moves back", 1.5f, -1.5f, ShadowMapPass::Moving, 1},
  };
  float before = -1.5f;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ShadowMapPass pass = ShadowMapPass::None;
    for (int i = 1; i <= settle; ++i) {
      slab->transform().SetPosition({r.from + (r.to - r.from) * i / settle, 2.5f, 0});
      pass = Frame();
    }
    EXPECT_EQ(pass, r.last);
    EXPECT_EQ(Graphics::stats().movingCasters, r.movingCasters);
    TexturePtr shot = ExpectSameAsFullRedraw();
    ASSERT_NE(shot, nullptr);
    const int under = Luma(At(*shot, *cam, {r.to, 0, -0.2f}));
    const int open = Luma(At(*shot, *cam, {-2.6f, 0, -0.2f}));
    EXPECT_LT(under, open - 60) << "the shadow is under the slab";
    if (r.to != before) {
      const int left = Luma(At(*shot, *cam, {before, 0, -0.2f}));
      EXPECT_NEAR(left, open, 6) << "where the slab was, the ground is lit";
    }
    before = r.to;
  }
}

TEST_F(Offscreen, UiIsDrawnOverTheSceneInPixels) {
  MakeCamera();
  MakeSun({40, 30, 0});
  MakeShape("Cube", {0.9f, 0.2f, 0.1f, 1}, {0, 0.5f, 0});
  // A green panel over the middle (where the box is) and text in the corner.
  UiDrawList::Current().AddQuad({{140, 100, 40, 40}, {0, 0, 1, 1}, {0, 1, 0, 1}, nullptr}, 0);
  UiDrawList::Current().AddQuad({{150, 110, 20, 20}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}, nullptr},
                                -1);  // below
  UiDrawList::Current().AddText(
      {nullptr, 40, "WWW", {1, 1, 0, 1}, {0, 0, 200, 60}, TextAnchor::LowerLeft}, 0);
  Engine::Get().RunFrame(1 / 60.0f);
  TexturePtr shot = RenderApp::Capture();
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(Near(shot->GetPixel32(145, 105), {0, 1, 0, 1})) << "opaque quad over the box";
  EXPECT_TRUE(Near(shot->GetPixel32(160, 120), {0, 1, 0, 1}))
      << "lower sorting order draws underneath";
  int yellow = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      Color32 c = shot->GetPixel32(x, y);
      if (c.r > 200 && c.g > 200 && c.b < 80) ++yellow;
    }
  EXPECT_GT(yellow, 100) << "glyphs are drawn";
  EXPECT_TRUE(Near(shot->GetPixel32(319, 239), kClear));
}

// A page of pictures scrolled under a mask: only the ones that can reach a pixel are
// drawn, so the others never get a GPU copy. The screen is 320 x 240.
TEST_F(Offscreen, UiPicturesOutOfViewAreNeverUploaded) {
  MakeCamera();
  const Rect mask{100, 100, 100, 50};
  struct Row {
    const char* what;
    Rect rect;
    bool clipped, drawn;
  } rows[] = {
      {"inside its mask", {110, 110, 20, 20}, true, true},
      {"partly inside its mask", {190, 140, 40, 40}, true, true},
      {"right of its mask", {200, 110, 40, 20}, true, false},
      {"below its mask", {110, 60, 20, 40}, true, false},
      {"on screen, no mask", {10, 10, 20, 20}, false, true},
      {"left of the screen", {-50, 10, 50, 20}, false, false},
      {"above the screen", {10, 240, 20, 20}, false, false},
  };
  for (const Row& r : rows) {
    TexturePtr picture = Texture::Create(2, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) picture->SetPixel(x, y, {1, 0, 1, 1});
    UiDrawItem item{0, r.clipped, mask,
                    UiQuad{r.rect, {0, 0, 1, 1}, Color::White(), picture.get()}};
    UiDrawList::Current().Add(item);
    Engine::Get().RunFrame(1 / 60.0f);
    EXPECT_EQ(picture->gpuId != 0, r.drawn) << r.what;
    if (!r.drawn) continue;
    TexturePtr shot = RenderApp::Capture();
    const Rect seen{std::max(r.rect.x, r.clipped ? mask.x : 0.0f),
                    std::max(r.rect.y, r.clipped ? mask.y : 0.0f), 1, 1};
    EXPECT_TRUE(
        Near(shot->GetPixel32(static_cast<int>(seen.x), static_cast<int>(seen.y)), {1, 0, 1, 1}))
        << r.what;
  }
}

TEST_F(Offscreen, SkyboxShadesTheBackgroundByViewDirection) {
  Camera* cam = MakeCamera();
  cam->clearFlags = CameraClearFlags::Skybox;
  cam->transform().SetPosition({0, 1, 0});
  cam->transform().SetEulerAngles({0, 0, 0});  // level: horizon across the middle
  Engine::Get().RunFrame(1 / 60.0f);
  TexturePtr shot = RenderApp::Capture();
  ASSERT_NE(shot, nullptr);
  const RenderSettings& sky = RenderSettings::Get();
  EXPECT_TRUE(Near(shot->GetPixel32(160, 120), sky.skyHorizon, 10)) << "at the horizon";
  Color32 up = shot->GetPixel32(160, 239), down = shot->GetPixel32(160, 0);
  EXPECT_GT(up.b, up.r + 40) << "towards the zenith the sky turns blue";
  EXPECT_TRUE(Near(down, sky.skyGround, 6)) << "below the horizon, the ground colour";
  EXPECT_FALSE(Near(up, cam->backgroundColor, 6));

  // Looking down, the rows below the ground band are left to the clear: every pixel of
  // three columns still has the sky's colour for its view direction.
  auto expected = [&](int px, int py) {
    const Transform& t = cam->transform();
    float hy = std::tan(cam->fieldOfView * Mathf::Deg2Rad / 2), hx = hy * 320 / 240;
    Vector3 ray = t.forward() + ((px + 0.5f) / 160 - 1) * hx * t.right() +
                  ((py + 0.5f) / 120 - 1) * hy * t.up();
    float y = glm::normalize(ray).y;
    Color a = sky.skyHorizon, b = y >= 0 ? sky.skyZenith : sky.skyGround;
    float k = y >= 0 ? std::sqrt(y) : std::min(1.0f, -y * 6);
    return Color{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1};
  };
  for (float pitch : {20.0f, 35.0f, 60.0f}) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    cam->transform().SetEulerAngles({pitch, 0, 0});
    Engine::Get().RunFrame(1 / 60.0f);
    TexturePtr shot = RenderApp::Capture();
    int wrong = 0;
    for (int px : {0, 160, 319})
      for (int py = 0; py < 240; ++py)
        if (!Near(shot->GetPixel32(px, py), expected(px, py), 2) && ++wrong < 4)
          ADD_FAILURE() << "pixel " << px << "," << py;
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(Offscreen, SkyDrawsTheFarWorldOnItsHorizonAndTheSunsGlow) {
  Camera* cam = MakeCamera();
  cam->clearFlags = CameraClearFlags::Skybox;
  cam->transform().SetPosition({0, 1, 0});
  cam->transform().SetEulerAngles({0, 0, 0});  // level, looking north: horizon at row 120
  // The sun 10 degrees above the horizon straight ahead: row 120 + tan 10 / tan 30 x 120.
  MakeSun({10, 180, 0});
  auto shot = [&] {
    Engine::Get().RunFrame(1 / 60.0f);
    return RenderApp::Capture();
  };
  TexturePtr plain = shot();
  const Color32 plainHill = plain->GetPixel32(40, 122), plainSun = plain->GetPixel32(160, 157);
  const Color32 plainHigh = plain->GetPixel32(5, 235);

  auto* sky = GameObject::Create("Sky")->AddComponent<Sky>();
  sky->hillHeight = 0.2f;
  sky->hillColor = {0.9f, 0.1f, 0.1f, 1};
  sky->sunGlow = 1;
  sky->SetEnabled(false);
  sky->SetEnabled(true);  // applies the fields set after it woke
  TexturePtr withSky = shot();
  const Color32 hill = withSky->GetPixel32(40, 122), sun = withSky->GetPixel32(160, 157);
  EXPECT_LT(hill.g + 80, plainHill.g) << "just above the horizon: a red hill";
  EXPECT_GT(hill.r, hill.g + 60);
  EXPECT_GT(sun.r + sun.g, plainSun.r + plainSun.g + 60) << "the sun's glow";
  const Color32 high = withSky->GetPixel32(5, 235);
  EXPECT_LE(std::abs(high.r - plainHigh.r) + std::abs(high.g - plainHigh.g) +
                std::abs(high.b - plainHigh.b),
            24)
      << "high up and away from the sun, the gradient as before";

  sky->SetEnabled(false);
  EXPECT_EQ(RenderSettings::Get().hillHeight, 0);
  EXPECT_EQ(RenderSettings::Get().sunGlow, 0);
  const Color32 after = shot()->GetPixel32(40, 122);
  EXPECT_LE(std::abs(after.r - plainHill.r) + std::abs(after.b - plainHill.b), 2)
      << "without the sky, as before";
}

// The sky's hills and skyline are shaded only on the rows whose rays can reach them;
// the rest of the sky comes from a build without them. Whatever way the camera looks
// or rolls, the picture is the one the whole sky shaded with them gives.
TEST_F(Offscreen, FarBandOnItsRowsOnlyDrawsTheWholeSkysPixels) {
  Camera* cam = MakeCamera();
  cam->clearFlags = CameraClearFlags::Skybox;
  cam->transform().SetPosition({0, 1, 0});
  MakeSun({30, 40, 0});
  RenderSettings& sky = RenderSettings::Get();
  sky.hillHeight = 0.08f;
  sky.skylineHeight = 0.05f;
  sky.sunGlow = 1;
  struct Row {
    const char* name;
    Vector3 euler;
  };
  const Row rows[] = {
      {"level", {0, 0, 0}},    {"looking up", {-35, 20, 0}},    {"looking down", {25, 0, 0}},
      {"rolled", {5, 10, 30}}, {"band at the top", {12, 0, 0}},
  };
  auto capture = [] {
    Engine::Get().RunFrame(1 / 60.0f);
    return RenderApp::Capture();
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    cam->transform().SetEulerAngles(r.euler);
    sky.farBandRowsOnly = true;
    TexturePtr rows = capture();
    sky.farBandRowsOnly = false;
    TexturePtr whole = capture();
    sky.farBandRowsOnly = true;
    ASSERT_TRUE(rows && whole);
    int differing = 0;
    for (int y = 0; y < rows->height(); ++y)
      for (int x = 0; x < rows->width(); ++x) {
        Color32 a = rows->GetPixel32(x, y), b = whole->GetPixel32(x, y);
        differing += a.r != b.r || a.g != b.g || a.b != b.b;
      }
    EXPECT_EQ(differing, 0);
  }
  // The band is there to compare: without hills and skyline the level view changes.
  cam->transform().SetEulerAngles({0, 0, 0});
  TexturePtr withBand = capture();
  sky.hillHeight = sky.skylineHeight = 0;
  TexturePtr without = capture();
  ASSERT_TRUE(withBand && without);
  int changed = 0;
  for (int y = 0; y < without->height(); ++y)
    for (int x = 0; x < without->width(); ++x)
      changed += Luma(withBand->GetPixel32(x, y)) != Luma(without->GetPixel32(x, y));
  EXPECT_GT(changed, 1000);
}

TEST_F(Offscreen, DecalTexelsReachTheScreenOnlyAfterApply) {
  Camera* cam = MakeFrontCamera(1);
  MeshRenderer* surface = MakeShape("Quad", Color::White(), {0, 0, 0});
  MaterialPtr m = surface->material();
  m->lit = false;  // exact colours
  auto decal = Texture::Create(4, 4, Color::Black());
  decal->filterMode = FilterMode::Point;
  m->SetTexture("_DecalTex", decal);
  // Screen position of decal texel (i, j): the quad's uv runs with local x and y.
  auto texel = [&](TexturePtr shot, int i, int j) {
    return At(*shot, *cam, {(i + 0.5f) / 4 - 0.5f, (j + 0.5f) / 4 - 0.5f, 0});
  };

  Engine::Get().RunFrame(1 / 60.0f);
  ASSERT_TRUE(Near(texel(RenderApp::Capture(), 2, 1), Color::Black()))
      << "opaque decal covers the surface";

  decal->SetPixel(2, 1, Color::Clear());  // painted: the surface shows through
  TexturePtr before = RenderApp::Capture();
  EXPECT_TRUE(Near(texel(before, 2, 1), Color::Black())) << "not uploaded before Apply";
  decal->Apply();
  TexturePtr after = RenderApp::Capture();
  EXPECT_TRUE(Near(texel(after, 2, 1), Color::White()));
  for (auto [i, j] : {std::pair{1, 1}, {3, 1}, {2, 0}, {2, 2}, {0, 3}})
    EXPECT_TRUE(Near(texel(after, i, j), Color::Black()))
        << "texel " << i << "," << j << " untouched";

  // A second renderer sharing the original decal is not affected by a painted copy.
  auto copy = decal->Duplicate();
  copy->SetPixel(0, 0, Color::Clear());
  copy->Apply();
  m->SetTexture("_DecalTex", copy);
  TexturePtr painted = RenderApp::Capture();
  EXPECT_TRUE(Near(texel(painted, 0, 0), Color::White()));
  EXPECT_TRUE(Near(texel(painted, 2, 1), Color::White()));
  EXPECT_EQ(decal->GetPixel(0, 0).a, 1.0f);
}

// A picture from a file frees its CPU texels once on the GPU and reads back the same;
// painting into it brings them back and the strokes reach the screen.
TEST_F(Offscreen, PictureTexelsAreFreedAfterUploadAndPaintedOnesKept) {
  Camera* cam = MakeFrontCamera(1);
  MeshRenderer* surface = MakeShape("Quad", Color::White(), {0, 0, 0});
  MaterialPtr m = surface->material();
  m->lit = false;
  auto source = Texture::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      source->SetPixel32(x, y, {uint8_t(60 * x), uint8_t(60 * y), 200, 255});
  const std::string path = ::testing::TempDir() + "/worksite_offscreen_picture.png";
  ASSERT_TRUE(source->SavePng(path));
  TexturePtr pic = Texture::LoadFile(path);
  std::remove(path.c_str());
  ASSERT_NE(pic, nullptr);
  pic->filterMode = FilterMode::Point;
  m->mainTexture = pic;
  auto texel = [&](TexturePtr shot, int i, int j) {
    return At(*shot, *cam, {(i + 0.5f) / 4 - 0.5f, (j + 0.5f) / 4 - 0.5f, 0});
  };

  Engine::Get().RunFrame(1 / 60.0f);
  EXPECT_FALSE(pic->pixelsResident()) << "freed once uploaded";
  TexturePtr shot = RenderApp::Capture();
  for (auto [i, j] : {std::pair{0, 0}, {3, 0}, {1, 2}, {3, 3}})
    EXPECT_TRUE(Near(texel(shot, i, j), source->GetPixel(i, j))) << "texel " << i << "," << j;
  EXPECT_TRUE(std::equal(source->pixels().begin(), source->pixels().end(), pic->pixels().begin(),
                         pic->pixels().end()))
      << "read back identical";

  // Not drawn for a while: the GPU copy goes too, and the picture uploads again.
  surface->gameObject().SetActive(false);
  for (uint64_t i = 0; i <= gl::GlTextures::kUnusedFramesKept; ++i)
    Engine::Get().RunFrame(1 / 60.0f);
  EXPECT_EQ(pic->gpuId, 0u) << "an unused picture's GPU copy is freed";
  surface->gameObject().SetActive(true);
  TexturePtr again = RenderApp::Capture();
  EXPECT_NE(pic->gpuId, 0u);
  for (auto [i, j] : {std::pair{0, 0}, {3, 0}, {1, 2}, {3, 3}})
    EXPECT_TRUE(Near(texel(again, i, j), source->GetPixel(i, j))) << "texel " << i << "," << j;

  pic->ReleasePixels();
  pic->SetPixel(2, 1, Color::Black());  // a stroke on the freed picture
  pic->Apply();
  TexturePtr painted = RenderApp::Capture();
  EXPECT_TRUE(pic->pixelsResident()) << "painted texels are the only copy";
  EXPECT_TRUE(Near(texel(painted, 2, 1), Color::Black()));
  for (auto [i, j] : {std::pair{1, 1}, {3, 1}, {2, 0}, {2, 2}})
    EXPECT_TRUE(Near(texel(painted, i, j), source->GetPixel(i, j)))
        << "texel " << i << "," << j << " kept from the picture";

  // A painted texture's GPU copy is kept however long it goes unused.
  surface->gameObject().SetActive(false);
  for (uint64_t i = 0; i <= gl::GlTextures::kUnusedFramesKept; ++i)
    Engine::Get().RunFrame(1 / 60.0f);
  EXPECT_NE(pic->gpuId, 0u);
}

// Each mix of main texture, decal, lighting, shadow receiving and soft shadows is a
// shader of its own: every one must build and show the material's colour.
TEST_F(Offscreen, EveryMaterialFeatureMixDrawsItsColour) {
  Camera* cam = MakeCamera();
  Light* sun = MakeSun({60, 20, 0});
  auto texture = Texture::Create(2, 2, Color::White());
  auto decal = Texture::Create(2, 2, Color::Clear());  // see-through: the base shows
  MeshRenderer* box = MakeShape("Cube", {0.9f, 0.15f, 0.1f, 1}, {0, 0.5f, 0});
  size_t errorsBefore = 0;
  for (const LogEntry& e : Log::History()) errorsBefore += e.level == LogLevel::Error;
  for (int mix = 0; mix < 64; ++mix) {
    bool textured = mix & 1, decaled = mix & 2, lit = mix & 4, receives = mix & 8, soft = mix & 16,
         world = mix & 32;
    SCOPED_TRACE(testing::Message()
                 << "textured " << textured << " decal " << decaled << " lit " << lit
                 << " receives " << receives << " soft " << soft << " world " << world);
    MaterialPtr m = box->material();
    m->textureSpace = world ? TextureSpace::World : TextureSpace::Mesh;
    m->mainTexture = textured ? texture : nullptr;
    m->SetTexture("_DecalTex", decaled ? decal : nullptr);
    m->lit = lit;
    box->receiveShadows = receives;
    RenderSettings::Get().softShadows = soft;
    sun->shadows = true;
    Engine::Get().RunFrame(1 / 60.0f);
    TexturePtr shot = RenderApp::Capture();
    ASSERT_NE(shot, nullptr);
    Color32 c = At(*shot, *cam, {0, 0.5f, -0.5f});
    EXPECT_GT(c.r, c.g + 40) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_GT(c.r, c.b + 40);
    if (!lit) {
      EXPECT_TRUE(Near(c, {0.9f, 0.15f, 0.1f, 1}, 2)) << "unlit: the colour as it is";
    }
  }
  size_t errorsAfter = 0;
  for (const LogEntry& e : Log::History()) errorsAfter += e.level == LogLevel::Error;
  EXPECT_EQ(errorsAfter, errorsBefore) << "a shader variant failed to build";
}

// A 4 m x 1 m face under a texture whose left half is black and right half white:
// mesh UVs stretch one copy over the face unless scaled; world UVs repeat it every
// 1 / textureScale metres whatever the object's size.
TEST_F(Offscreen, TextureTilingRepeatsByFaceOrByMetre) {
  Camera* cam = MakeFrontCamera(5);
  MeshRenderer* beam = MakeShape("Cube", Color::White(), {0, 0, 0}, {4, 1, 0.2f});
  auto halves = Texture::Create(2, 1, Color::Black());
  halves->SetPixel(1, 0, Color::White());
  halves->filterMode = FilterMode::Point;
  MaterialPtr m = beam->material();
  m->lit = false;
  m->mainTexture = halves;
  struct Row {
    const char* name;
    TextureSpace space;
    Vector2 scale;
    const char* expected;  // along the face at x = -1.75, -1.25, ... 1.75: B black, W white
  };
  const Row rows[] = {
      {"mesh, once a face", TextureSpace::Mesh, {1, 1}, "BBBBWWWW"},
      {"mesh, four times", TextureSpace::Mesh, {4, 1}, "BWBWBWBW"},
      {"world, once a metre", TextureSpace::World, {1, 1}, "BWBWBWBW"},
      {"world, every two metres", TextureSpace::World, {0.5f, 1}, "BBWWBBWW"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m->textureSpace = row.space;
    m->textureScale = row.scale;
    Engine::Get().RunFrame(1 / 60.0f);
    TexturePtr shot = RenderApp::Capture();
    ASSERT_NE(shot, nullptr);
    std::string seen;
    for (int i = 0; i < 8; ++i) {
      Color32 c = At(*shot, *cam, {-1.75f + 0.5f * i, 0, -0.1f});
      seen += Near(c, Color::Black(), 2) ? 'B' : Near(c, Color::White(), 2) ? 'W' : '?';
    }
    EXPECT_EQ(seen, row.expected);
  }
}

TEST_F(Offscreen, LinesAndBillboardsFaceTheCamera) {
  Camera* cam = MakeCamera();
  // Submitted each frame before rendering, as ropes and particles do.
  int hook = Engine::Get().AddHook(FramePhase::EndOfFrame, [] {
    RenderPrimitives::Line({-2, 0.5f, 0}, {2, 0.5f, 0}, {1, 0, 0, 1}, 0.1f);
    RenderPrimitives::Billboard({0, 2, 0}, 0.8f, {0, 1, 0, 1}, nullptr);
  });
  Engine::Get().RunFrame(1 / 60.0f);
  TexturePtr shot = RenderApp::Capture();
  ASSERT_NE(shot, nullptr);
  for (float x : {-1.5f, 0.0f, 1.5f}) {
    Color32 c = At(*shot, *cam, {x, 0.5f, 0});
    EXPECT_TRUE(c.r > 200 && c.g < 60) << "line at x=" << x << ": " << int(c.r) << "," << int(c.g);
  }
  Color32 dot = At(*shot, *cam, {0, 2, 0});
  EXPECT_TRUE(dot.g > 200 && dot.r < 60) << "billboard centre is opaque";
  EXPECT_TRUE(Near(At(*shot, *cam, {0, 2.45f, 0}), kClear, 2))
      << "round dot, clear beyond its edge";
  Engine::Get().RemoveHook(hook);
  Engine::Get().RunFrame(1 / 60.0f);
  EXPECT_TRUE(Near(At(*RenderApp::Capture(), *cam, {1.5f, 0.5f, 0}), kClear))
      << "primitives last one frame";
}

TEST_F(Offscreen, ScheduledScreenshotIsWrittenAtItsTimeThenQuits) {
  MakeCamera();
  MakeShape("Cube", {0.9f, 0.2f, 0.1f, 1}, {0, 0.5f, 0});
  std::string path = ::testing::TempDir() + "/worksite_scheduled.png";
  std::remove(path.c_str());
  RenderApp::ScheduleScreenshot(path, 0.1f);
  while (Time::unscaledTime() < 0.09f) {
    Engine::Get().RunFrame(1 / 50.0f);
    ASSERT_FALSE(RenderApp::scheduledScreenshotTaken())
        << "taken early at " << Time::unscaledTime();
  }
  Engine::Get().RunFrame(1 / 50.0f);
  Engine::Get().RunFrame(1 / 50.0f);
  EXPECT_TRUE(RenderApp::scheduledScreenshotTaken());
  EXPECT_TRUE(Engine::Get().quitRequested());
  auto shot = Texture::LoadFile(path);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 320);
  std::remove(path.c_str());
}

// Meshes and textures outlive a window: after closing it and opening another, the same
// built-in mesh and the same texture are uploaded to the new context and drawn right.
// The second window asks for desktop GL first, so the shaders also build as GLSL 3.30.
TEST(OffscreenReopen, MeshesAndTexturesAreUploadedAgainForANewContext) {
  // The main texture is a picture from a file, so its CPU texels are freed after the
  // first upload and must be decoded again for the second context.
  const std::string path = ::testing::TempDir() + "/worksite_reopen_picture.png";
  ASSERT_TRUE(Texture::Create(2, 2, {0.1f, 0.9f, 0.2f, 1})->SavePng(path));
  auto texture = Texture::LoadFile(path);
  std::remove(path.c_str());
  ASSERT_NE(texture, nullptr);
  auto decal = Texture::Create(2, 2, Color::Clear());
  for (bool gles : {true, false}) {
    SCOPED_TRACE(gles ? "first window, GL ES" : "second window, desktop GL if there is one");
    std::string error;
    ASSERT_TRUE(RenderApp::OpenWindow(
        {.offscreen = true, .width = 160, .height = 120, .preferGles = gles}, &error))
        << error;
    Engine::Reset();
    Log::ClearHistory();
    SceneManager::CreateScene("Reopen");
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = kClear;
    cam->transform().SetPosition({0, 0, -3});
    GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, 20, 0});
    auto* r = GameObject::Create("Cube")->AddComponent<MeshRenderer>();
    r->mesh = Mesh::BuiltIn("Cube");
    r->SetSharedMaterial(Material::Create(Color::White()));
    r->material()->lit = false;
    r->material()->mainTexture = texture;
    // Lit, textured, decalled and shadowed beside it: the busiest shader build.
    auto* side = GameObject::Create("Side")->AddComponent<MeshRenderer>();
    side->mesh = Mesh::BuiltIn("Sphere");
    side->SetSharedMaterial(Material::Create(Color::White()));
    side->material()->mainTexture = texture;
    side->material()->SetTexture("_DecalTex", decal);
    side->transform().SetPosition({1.5f, 0, 0});
    Engine::Get().RunFrame(1 / 60.0f);
    TexturePtr shot = RenderApp::Capture();
    ASSERT_NE(shot, nullptr);
    Color32 c = shot->GetPixel32(80, 60);
    EXPECT_TRUE(std::abs(c.g - 230) <= 2 && c.r < 40)
        << int(c.r) << "," << int(c.g) << "," << int(c.b);
    for (const LogEntry& e : Log::History()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
    RenderApp::CloseWindow();
  }
  Engine::Reset();
}
