// Rendering cost of a busy level: 500 lit, shadow-casting meshes and a full UI screen
// at 1280 x 720 through SDL's offscreen driver (Mesa llvmpipe on machines without a
// GPU). Whole frames are timed with and without shadows (GPU work included: each
// iteration waits for the GL pipeline; the CPU column is every thread of the process,
// the software rasteriser's included), and the CPU side alone: culling and batching
// the scene and building the UI draw list. One prop in ten turns every frame; with
// `moving` off nothing does, and the shadow map drawn once is kept. The standing props
// are kept in the cached shadow map, so with `moving` on each frame copies it and draws
// only the turning ones over it: `shadowMoving` and `shadowFull` are the shares of the
// frames drawn each way, `drawCalls` and `triangles` the last frame's counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameInput.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/UiDrawList.h"
#include "platform/sdl/RenderApp.h"

using namespace ws;

namespace {

struct BusyLevel {
  bool ready = false;
  Light* sun = nullptr;
  std::vector<Transform*> spinning;
  bool spin = true;  // off: nothing moves, so the shadow map is kept
};

// A screen of the kind the game shows over a level: panel, buttons with labels,
// slider, progress bar, joystick and a few counters.
void FillUi(UiDrawList& ui) {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  ui.AddQuad({{0, h - 80, w, 80}, {0, 0, 1, 1}, {0, 0, 0, 0.5f}, nullptr}, 0);
  for (int i = 0; i < 8; ++i) {
    Rect r{20.0f + i * 150, h - 70, 140, 60};
    ui.AddQuad({r, {0, 0, 1, 1}, {0.95f, 0.6f, 0.1f, 1}, nullptr}, 1);
    ui.AddText(
        {nullptr, 22, "Button " + std::to_string(i), Color::White(), r, TextAnchor::MiddleCenter},
        1);
  }
  ui.AddQuad({{w * 0.3f, 40, w * 0.4f, 16}, {0, 0, 1, 1}, {0.2f, 0.2f, 0.2f, 0.8f}, nullptr}, 1);
  ui.AddQuad({{w * 0.3f, 40, w * 0.25f, 16}, {0, 0, 1, 1}, {0.2f, 0.9f, 0.3f, 1}, nullptr}, 1);
  ui.AddText(
      {nullptr, 18, "62%", Color::White(), {w * 0.3f, 58, w * 0.4f, 24}, TextAnchor::MiddleCenter},
      1);
  // Joystick: base and knob as a fan of triangles.
  UiTriangles fan;
  for (int s = 0; s < 32; ++s) {
    float a0 = s * 2 * Mathf::PI / 32, a1 = (s + 1) * 2 * Mathf::PI / 32;
    Vector2 c{140, 140};
    fan.vertices.push_back({c, {0.5f, 0.5f}, {1, 1, 1, 0.3f}});
    fan.vertices.push_back(
        {c + 90.0f * Vector2(std::cos(a0), std::sin(a0)), {0, 0}, {1, 1, 1, 0.3f}});
    fan.vertices.push_back(
        {c + 90.0f * Vector2(std::cos(a1), std::sin(a1)), {0, 0}, {1, 1, 1, 0.3f}});
  }
  ui.AddTriangles(std::move(fan), 2);
  ui.AddQuad({{110, 110, 60, 60}, {0, 0, 1, 1}, {1, 1, 1, 0.8f}, nullptr}, 2);
  for (int i = 0; i < 4; ++i)
    ui.AddText({nullptr,
                28,
                "Level " + std::to_string(i + 1) + "  00:4" + std::to_string(i),
                {1, 1, 0.6f, 1},
                {w - 320, h - 140 - i * 40.0f, 300, 36},
                TextAnchor::MiddleRight},
               3);
  ui.AddText({nullptr,
              16,
              "Drive the excavator to the marked spot and lift the pallet onto the truck.",
              Color::White(),
              {w * 0.5f - 200, h * 0.5f, 400, 80},
              TextAnchor::UpperCenter,
              true},
             3);
}

BusyLevel& Level() {
  static BusyLevel level;
  if (level.ready) return level;
  std::string error;
  if (!RenderApp::OpenWindow({.offscreen = true, .width = 1280, .height = 720, .vsync = false},
                             &error)) {
    return level;
  }
  Engine::Reset();
  SceneManager::CreateScene("Bench");
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->transform().SetPosition({0, 14, -30});
  cam->transform().LookAt({0, 0, 8});
  level.sun = GameObject::Create("Sun")->AddComponent<Light>();
  level.sun->transform().SetEulerAngles({45, 30, 0});

  auto ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
  ground->mesh = Mesh::BuiltIn("Plane");
  ground->SetSharedMaterial(Material::Create({0.45f, 0.5f, 0.35f, 1}));
  ground->transform().SetLocalScale({8, 1, 8});

  const char* shapes[] = {"Cube", "Sphere", "Cylinder", "Capsule", "Cone"};
  MaterialPtr materials[] = {
      Material::Create({0.9f, 0.6f, 0.1f, 1}), Material::Create({0.3f, 0.3f, 0.35f, 1}),
      Material::Create({0.8f, 0.2f, 0.15f, 1}), Material::Create({0.2f, 0.4f, 0.8f, 1})};
  for (int i = 0; i < 500; ++i) {
    auto* r = GameObject::Create("Prop")->AddComponent<MeshRenderer>();
    r->mesh = Mesh::BuiltIn(shapes[i % 5]);
    r->SetSharedMaterial(materials[(i / 5) % 4]);
    int gx = i % 25, gz = i / 25;
    r->transform().SetPosition({(gx - 12) * 2.2f, 0.6f, gz * 2.2f - 4});
    r->transform().SetEulerAngles({0, i * 17.0f, 0});
    r->transform().SetLocalScale(Vector3(0.9f));
    if (i % 10 == 0) level.spinning.push_back(&r->transform());
  }
  Engine::Get().AddHook(FramePhase::EndOfFrame, [] {
    if (Level().spin)
      for (Transform* t : Level().spinning) t->Rotate({0, 1, 0}, 2);
    FillUi(UiDrawList::Current());
  });
  level.ready = true;
  return level;
}

void Frame(benchmark::State& state) {
  BusyLevel& level = Level();
  if (!level.ready) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  level.sun->shadows = state.range(0) != 0;
  RenderSettings::Get().shadowMapSize = static_cast<int>(state.range(1));
  level.spin = state.range(2) != 0;
  for (int i = 0; i < 3; ++i) Engine::Get().RunFrame(1 / 60.0f);  // uploads, warm caches
  RenderApp::FinishGpu();
  const Graphics::DrawCounters before = Graphics::drawCounters();
  for (auto _ : state) {
    Engine::Get().RunFrame(1 / 60.0f);
    RenderApp::FinishGpu();
  }
  const Graphics::DrawCounters& after = Graphics::drawCounters();
  // Shares of the frames whose shadow map was drawn from every caster, or only the
  // moving casters over the cached still ones.
  const double frames = std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["shadowFull"] = static_cast<double>(after.shadowFull - before.shadowFull) / frames;
  state.counters["shadowMoving"] =
      static_cast<double>(after.shadowMoving - before.shadowMoving) / frames;
  state.counters["drawCalls"] = after.drawCalls;
  state.counters["triangles"] = static_cast<double>(after.triangles);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["batches"] = Graphics::stats().batches;
  state.counters["visible"] = Graphics::stats().visible;
  state.counters["coarse"] = Graphics::stats().coarse;
  state.SetLabel(RenderApp::rendererDescription());
}
BENCHMARK(Frame)
    ->ArgNames({"shadows", "map", "moving"})
    ->Args({1, 1024, 1})
    ->Args({1, 2048, 1})
    ->Args({1, 1024, 0})
    ->Args({0, 1024, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()  // CPU: every thread of the process, the rasteriser's too
    ->UseRealTime();

// CPU side only: culling and batching 501 renderers, building the UI list and laying
// out its text as the renderer does.
void FrameCpuSide(benchmark::State& state) {
  BusyLevel& level = Level();
  if (!level.ready) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  level.sun->shadows = true;
  FrameInput frame;
  UiDrawList ui;
  std::vector<GlyphQuad> glyphs;
  for (auto _ : state) {
    for (Transform* t : level.spinning) t->Rotate({0, 1, 0}, 2);
    ui.Clear();
    FillUi(ui);
    BuildFrame(frame, 1280, 720, &ui, nullptr, nullptr);
    glyphs.clear();
    for (const UiDrawItem& item : ui.items)
      if (const auto* text = std::get_if<UiText>(&item.shape))
        Font::Default()->Layout(text->text, text->pixelSize, text->rect, text->alignment,
                                text->wrap, glyphs);
    benchmark::DoNotOptimize(frame.instances.data());
    benchmark::DoNotOptimize(glyphs.data());
  }
  state.counters["batches"] = Graphics::stats().batches;
  state.counters["casters"] = Graphics::stats().shadowCasters;
}
BENCHMARK(FrameCpuSide)->Unit(benchmark::kMicrosecond);

}  // namespace
