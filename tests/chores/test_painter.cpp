// Surface painting in a tiny headless world: a 1 m quad facing -z with a mesh collider
// and a decal, and a tool half a metre in front of it whose up axis points away from
// the quad, so its probe runs along +z into the surface. The tool is placed over the
// pixel to paint and one frame runs per stroke.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/chores/PaintAbleObject.h"
#include "game/chores/PainterObject.h"
#include "game/chores/ProgressPercent.h"
#include "game/flow/MissionAI.h"
#include "game/flow/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace ws;

namespace {

constexpr float kFrame = 1 / 60.0f;

struct PaintTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    Log::SetEchoToStderr(false);
    Log::ClearHistory();
    SceneManager::CreateScene("Test");
  }
  void TearDown() override { Engine::Reset(); }

  // A decal of `w` x `h` opaque grey texels, a main texture, both in one shared material.
  static MaterialPtr SurfaceMaterial(int w, int h, TextureWrapMode wrap) {
    auto m = Material::Create();
    m->mainTexture = Texture::Create(2, 2, {0.9f, 0.5f, 0.1f, 1});
    auto decal = Texture::Create(w, h, {0.6f, 0.6f, 0.6f, 1});
    decal->wrapMode = wrap;
    decal->name = "primer";
    m->SetTexture("_DecalTex", decal);
    return m;
  }
  // The quad at `at`, texture coordinates stretched to uvScale x the usual [0, 1] around
  // their centre (2: the quad spans -0.5 ... 1.5, so hits can carry negative ones).
  static GameObject* Surface(const char* name, MaterialPtr shared, Vector3 at = {0, 0, 0},
                             float uvScale = 1) {
    GameObject* go = GameObject::Create(name);
    go->tag = "Wall";
    go->transform().SetPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Quad();
    for (Vector2& uv : r->mesh->uv) uv = (uv - Vector2(0.5f)) * uvScale + Vector2(0.5f);
    r->SetSharedMaterial(std::move(shared));
    go->AddComponent<MeshCollider>();
    go->AddComponent<PaintAbleObject>();
    return go;
  }
  // The tool; its up axis points at -z, away from the quad.
  static PainterObject* Tool(GameObject* surface) {
    GameObject* go = GameObject::Create("Roller");
    go->transform().SetEulerAngles({-90, 0, 0});
    auto* painter = go->AddComponent<PainterObject>();
    painter->ToPaint = surface;
    return painter;
  }
  // Moves the tool in front of texture coordinate (u, v) of a quad at `origin` whose
  // coordinates are stretched by uvScale, and runs one frame.
  static void StrokeAt(PainterObject& p, float u, float v, float uvScale = 1,
                       Vector3 origin = {0, 0, 0}) {
    const Vector2 local = (Vector2(u, v) - Vector2(0.5f)) / uvScale;
    p.transform().SetPosition(origin + Vector3(local.x, local.y, -0.5f));
    Engine::Get().RunFrame(kFrame);
  }
  // Stroke centred on the middle of pixel (x, y) of a w x h decal.
  static void StrokeAtPixel(PainterObject& p, int x, int y, int w, int h) {
    StrokeAt(p, (x + 0.5f) / w, (y + 0.5f) / h);
  }
  static TexturePtr Decal(GameObject* surface) {
    return surface->GetComponent<MeshRenderer>()->material()->GetTexture("_DecalTex");
  }
  // The texels whose alpha is 0, as (x, y) pairs.
  static std::set<std::pair<int, int>> Painted(const Texture& t) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x)
        if (t.GetPixel32(x, y).a == 0) out.insert({x, y});
    return out;
  }
  // Every (x, y) with x in xs and y in ys.
  static std::set<std::pair<int, int>> Grid(const std::vector<int>& xs,
                                            const std::vector<int>& ys) {
    std::set<std::pair<int, int>> out;
    for (int x : xs)
      for (int y : ys) out.insert({x, y});
    return out;
  }
  static std::vector<int> Range(int from, int to) {  // from ... to, inclusive
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
  }
  static MissionAI* Mission(int reportsNeeded) {
    auto* m = GameObject::Create("Mission")->AddComponent<MissionAI>();
    MissionAI::Objective o;
    o.count = reportsNeeded;
    m->objective.push_back(o);
    return m;
  }
  static bool Logged(const std::string& text) {
    for (const LogEntry& e : Log::History())
      if (e.text == text) return true;
    return false;
  }
};

TEST_F(PaintTest, HitPixelIsTruncatedAndTheFootprintFollowsTheWrapMode) {
  // A 16 x 16 decal on a quad whose coordinates run -0.5 ... 1.5: one pixel is 1/16.
  struct Row {
    const char* name;
    TextureWrapMode wrap;
    float u, v;  // texture coordinate of the hit
    std::set<std::pair<int, int>> painted;
  };
  const std::vector<int> nearZero = Range(0, 4), wrapped = {0, 1, 2, 3, 4, 11, 12, 13, 14, 15};
  const Row rows[] = {
      {"negative pixel in u", TextureWrapMode::Clamp, -1.5f / 16, 3.5f / 16, {}},
      {"negative pixel in v", TextureWrapMode::Repeat, 3.5f / 16, -1.2f / 16, {}},
      {"less than a pixel below 0 truncates to 0", TextureWrapMode::Clamp, -0.5f / 16, -0.3f / 16,
       Grid(nearZero, nearZero)},
      {"(0, 0) clamped: offsets below 0 land on the edge", TextureWrapMode::Clamp, 0.2f / 16,
       0.2f / 16, Grid(nearZero, nearZero)},
      {"(0, 0) repeated: offsets below 0 land on the far side", TextureWrapMode::Repeat, 0.2f / 16,
       0.2f / 16, Grid(wrapped, wrapped)},
      {"inside", TextureWrapMode::Clamp, 8.5f / 16, 8.5f / 16, Grid(Range(3, 12), Range(3, 12))},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    GameObject* wall = Surface("Wall", SurfaceMaterial(16, 16, r.wrap), {0, 0, 0}, 2);
    PainterObject* painter = Tool(wall);
    Engine::Get().RunFrame(kFrame);  // start; the tool is nowhere near the wall yet
    TexturePtr decal = Decal(wall);
    const uint64_t revision = decal->revision();
    StrokeAt(*painter, r.u, r.v, 2);
    EXPECT_EQ(Painted(*decal), r.painted);
    // A pixel counts once, however many footprint offsets landed on it.
    EXPECT_EQ(painter->countCompleted, static_cast<int>(r.painted.size()));
    EXPECT_EQ(decal->revision(), revision + (r.painted.empty() ? 0 : 1))
        << "one upload per stroke; none for a negative pixel";
  }
}

TEST_F(PaintTest, BrushFootprintReachesHalfBelowAndOneLessAbove) {
  struct Row {
    const char* name;
    int brushX, brushY;
    std::vector<int> xs, ys;  // painted columns and rows around pixel (16, 16)
  };
  const Row rows[] = {
      {"default 10 x 10: -5 ... 4", 10, 10, Range(11, 20), Range(11, 20)},
      {"width 5: -2 ... 1", 5, 10, Range(14, 17), Range(11, 20)},
      {"height 3: -1 ... 0", 10, 3, Range(11, 20), Range(15, 16)},
      {"width 1: nothing", 1, 10, {}, Range(11, 20)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    GameObject* wall = Surface("Wall", SurfaceMaterial(32, 32, TextureWrapMode::Clamp));
    PainterObject* painter = Tool(wall);
    painter->brushX = r.brushX;
    painter->brushY = r.brushY;
    StrokeAtPixel(*painter, 16, 16, 32, 32);
    EXPECT_EQ(Painted(*Decal(wall)), Grid(r.xs, r.ys));
  }
}

TEST_F(PaintTest, PaintingASpotAgainCountsNothing) {
  struct Row {
    const char* name;
    Color paint;
  };
  const Row rows[] = {
      {"transparent black", {0, 0, 0, 0}},
      // 0.5 is no 8-bit alpha: the texel holds 128/255, and still counts only once.
      {"half alpha", {1, 1, 1, 0.5f}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    GameObject* wall = Surface("Wall", SurfaceMaterial(32, 32, TextureWrapMode::Clamp));
    PainterObject* painter = Tool(wall);
    painter->bColor = r.paint;
    StrokeAtPixel(*painter, 10, 10, 32, 32);
    EXPECT_EQ(painter->countCompleted, 100);
    StrokeAtPixel(*painter, 10, 10, 32, 32);
    EXPECT_EQ(painter->countCompleted, 100);
    StrokeAtPixel(*painter, 12, 10, 32, 32);  // overlaps all but two columns
    EXPECT_EQ(painter->countCompleted, 120);
  }
}

TEST_F(PaintTest, ProgressAndCompletion) {
  // A 10 x 10 decal with completedPercent 0.5: 50 pixels fill the bar. `paintable` of
  // its pixels start opaque (the rest already carry the paint's alpha); the tool then
  // sweeps the whole decal.
  struct Row {
    const char* name;
    bool calculatePercentage;
    float completedPercent;
    int paintable;
    bool withBar;
    float bar;    // the bar's value after the sweep
    int reports;  // MissionDone calls
  };
  const Row rows[] = {
      {"passes 0.98", true, 0.5f, 100, true, 1, 1},
      {"passes 0.98 with nowhere to show it", true, 0.5f, 100, false, -1, 1},
      {"exactly 0.98 does not complete", true, 0.5f, 49, true, 0.98f, 0},
      {"just above 0.98 completes", true, 0.5f, 50, true, 1, 1},
      {"too few paintable pixels never complete", true, 0.9f, 88, true, 88 / 90.0f, 0},
      {"no percentage: the bar stays, painting never ends", false, 0.5f, 100, true, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    MissionAI* mission = Mission(3);
    GameObject* wall = Surface("Wall", SurfaceMaterial(10, 10, TextureWrapMode::Clamp));
    TexturePtr asset =
        wall->GetComponent<MeshRenderer>()->sharedMaterial()->GetTexture("_DecalTex");
    for (int i = r.paintable; i < 100; ++i) asset->SetPixel(i % 10, i / 10, Color::Clear());
    Slider* bar = nullptr;
    if (r.withBar) {
      bar = GameObject::Create("Bar")->AddComponent<Slider>();
      bar->SetValue(0.3f);  // left over: the painter starts it at 0
    }
    PainterObject* painter = Tool(wall);
    painter->calculatePercentage = r.calculatePercentage;
    painter->completedPercent = r.completedPercent;
    painter->progressBar = bar;
    Engine::Get().RunFrame(kFrame);
    if (bar) {
      EXPECT_EQ(bar->value(), 0);
    }
    Ref<PainterObject> alive(painter);
    StrokeAtPixel(*painter, 5, 5, 10, 10);  // the footprint covers all 10 x 10 pixels
    Engine::Get().RunFrame(kFrame);
    if (alive) StrokeAtPixel(*painter, 5, 5, 10, 10);
    if (bar) {
      EXPECT_FLOAT_EQ(bar->value(), r.bar);
    }
    EXPECT_EQ(mission->count, r.reports);
    EXPECT_EQ(static_cast<bool>(alive), r.reports == 0) << "a completed painter removes itself";
    EXPECT_EQ(Painted(*Decal(wall)).size(), 100u) << "the surface keeps its paint";
  }
}

TEST_F(PaintTest, BarCanPassOneInsideWhileTheSliderShowsItsMaximum) {
  MissionAI* mission = Mission(3);
  GameObject* wall = Surface("Wall", SurfaceMaterial(10, 10, TextureWrapMode::Clamp));
  auto* bar = GameObject::Create("Bar")->AddComponent<Slider>();
  PainterObject* painter = Tool(wall);
  painter->completedPercent = 0.25f;  // 25 pixels fill the bar; one stroke paints 100
  painter->progressBar = bar;
  painter->transform().SetPosition({5, 5, 5});
  Engine::Get().RunFrame(kFrame);  // start, out of reach
  ASSERT_EQ(painter->deltaP, 25.0f);
  Ref<PainterObject> alive(painter);
  StrokeAtPixel(*painter, 5, 5, 10, 10);  // x = 100 / 25 = 4 in the completing stroke
  EXPECT_EQ(Painted(*Decal(wall)).size(), 100u);
  EXPECT_EQ(bar->value(), 1.0f) << "the slider shows its maximum";
  EXPECT_EQ(mission->count, 1);
  EXPECT_FALSE(alive) << "removed at the end of the completing frame";
  Engine::Get().RunFrame(kFrame);
  EXPECT_EQ(mission->count, 1);
}

TEST_F(PaintTest, WithoutARendererThePainterLogsAndRemovesItself) {
  GameObject* bare = GameObject::Create("Sign");
  bare->AddComponent<MeshCollider>()->sharedMesh = Mesh::Quad();
  PainterObject* painter = Tool(bare);
  Ref<PainterObject> alive(painter);
  Engine::Get().RunFrame(kFrame);
  EXPECT_TRUE(Logged("Removing Paint Script as no render found on Paintable Object"));
  EXPECT_FALSE(alive);
}

TEST_F(PaintTest, EmptyTargetIsReportedAndLeavesThePainterIdle) {
  auto* painter = GameObject::Create("Roller")->AddComponent<PainterObject>();
  Engine::Get().RunFrame(kFrame);
  bool named = false;
  for (const LogEntry& e : Log::History())
    named |=
        e.level == LogLevel::Error && e.text.find("PainterObject.ToPaint") != std::string::npos;
  EXPECT_TRUE(named);
  painter->PaintObject();  // safe to call; does nothing
  EXPECT_EQ(painter->countCompleted, 0);
}

TEST_F(PaintTest, SurfacesSharingOneDecalAssetPaintIndependently) {
  MaterialPtr shared = SurfaceMaterial(16, 16, TextureWrapMode::Clamp);
  TexturePtr asset = shared->GetTexture("_DecalTex");
  GameObject* left = Surface("Left", shared, {-2, 0, 0});
  GameObject* right = Surface("Right", shared, {2, 0, 0});
  right->tag = "OtherWall";
  ASSERT_NE(Decal(left), asset);
  ASSERT_NE(Decal(right), asset);
  ASSERT_NE(Decal(left), Decal(right));
  EXPECT_EQ(Decal(left)->name, "primer");

  PainterObject* onLeft = Tool(left);
  PainterObject* onRight = Tool(right);
  StrokeAt(*onLeft, 0.5f, 0.5f, 1, {-2, 0, 0});
  onLeft->transform().SetPosition({9, 9, 9});  // out of reach from now on
  StrokeAt(*onRight, 0.2f, 0.8f, 1, {2, 0, 0});
  StrokeAt(*onRight, 0.5f, 0.5f, 1, {-2, 0, 0});  // the left wall: another tag, no stroke
  EXPECT_EQ(Painted(*Decal(left)), Grid(Range(3, 12), Range(3, 12)));
  // Pixel (3, 12): columns -2 ... 7 and rows 7 ... 16, clamped to the decal.
  EXPECT_EQ(Painted(*Decal(right)), Grid(Range(0, 7), Range(7, 15)));
  EXPECT_EQ(onLeft->countCompleted, 100);
  EXPECT_EQ(onRight->countCompleted, 8 * 9);
  EXPECT_EQ(Painted(*asset).size(), 0u) << "the shared asset is never painted";
}

TEST_F(PaintTest, WithoutABarTheScreenManagersHiddenBarShowsTheShare) {
  // The screen manager's control groups, ProgressBar hidden as the level leaves it
  // until the mission shows it; the bar's label is its first child.
  GameObject* menus = GameObject::Create("UIManager");
  menus->SetActive(false);  // no Awake: its own start-up is not under test
  auto* ui = menus->AddComponent<UIManager>();
  UIManager::instance = ui;
  ui->Controls.resize(kControlCount);
  GameObject* group = GameObject::Create("ProgressBar");
  group->SetActive(false);
  auto* bar = group->AddComponent<Slider>();
  bar->SetValue(0.7f);
  GameObject* label = GameObject::Create("Percent");
  label->transform().SetParent(&group->transform(), false);
  label->AddComponent<Text>()->text = "70%";
  ui->Controls[static_cast<int>(Control::ProgressBar)] = group;

  Mission(3);
  GameObject::Create("Hud")->AddComponent<ProgressPercent>();
  GameObject* wall = Surface("Wall", SurfaceMaterial(20, 20, TextureWrapMode::Clamp));
  PainterObject* painter = Tool(wall);
  Engine::Get().RunFrame(kFrame);
  EXPECT_EQ(painter->progressBar.get(), bar);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(label->GetComponent<Text>()->text, "0%");
  StrokeAtPixel(*painter, 10, 10, 20, 20);  // 100 of the 200 pixels that fill the bar
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  EXPECT_EQ(label->GetComponent<Text>()->text, "50%");
  EXPECT_FALSE(group->activeSelf()) << "the painter never shows the group itself";
  UIManager::instance.reset();
}

}  // namespace
