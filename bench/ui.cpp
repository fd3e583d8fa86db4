// CPU cost of a full UI screen: a HUD of 8 panels with 20 buttons, labels, fill gauges
// and a slider each (about 500 elements) laid out and turned into the frame's draw
// list, a tap hit-tested through it, and the axes a machine reads per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/HoldButton.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace ws;

namespace {

GameObject& Child(Transform& parent, const std::string& name, Vector2 at, Vector2 size) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent, false);
  RectTransform* rt = go->AddComponent<RectTransform>();
  // With both anchors and the pivot on one corner, the position is a plain offset from the
  // parent's corner and sizeDelta is the full size.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  return *go;
}

// (Appending avoids a false -Wrestrict of GCC 12 on "literal" + std::string.)
std::string Name(const char* prefix, int i) {
  return std::string(prefix).append(std::to_string(i));
}

// Returns the number of graphics built.
int BuildScreen() {
  // Starting from a reset engine keeps objects of an earlier benchmark out of this screen.
  Engine::Reset();
  Screen::SetSize(1280, 720);
  SceneManager::CreateScene("Bench");
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  int graphics = 0;
  for (int p = 0; p < 8; ++p) {
    // Four columns by two rows fill the screen exactly: panel 7 starts at (960, 360) and ends at
    // (1280, 720).
    GameObject& panel = Child(canvas->transform(), Name("Panel", p),
                              {float(p % 4) * 320, float(p / 4) * 360}, {320, 360});
    panel.AddComponent<Image>();
    ++graphics;
    for (int b = 0; b < 20; ++b) {
      // Four columns by five rows at a pitch of 80 x 60: the last button, B19, sits at (240, 240)
      // and ends at y = 290, which leaves room for the bar at 300 and the gauges at 310.
      GameObject& btn =
          Child(panel.transform(), Name("B", b), {float(b % 4) * 80, float(b / 4) * 60}, {70, 50});
      btn.AddComponent<Image>();
      // All the buttons of the screen feed the same axis, so a read of MCLR has 160 of them behind
      // it.
      btn.AddComponent<HoldButton>()->axisName = "MCLR";
      GameObject& label = Child(btn.transform(), "Label", {0, 0}, {70, 50});
      label.AddComponent<Text>()->text = Name("Button ", b);
      graphics += 2;
    }
    for (int g = 0; g < 3; ++g) {
      GameObject& gauge = Child(panel.transform(), "Gauge", {float(g) * 100, 310}, {90, 40});
      Image* img = gauge.AddComponent<Image>();
      img->type = ImageType::Filled;
      img->SetFillAmount(0.37f);
      ++graphics;
    }
    GameObject& bar = Child(panel.transform(), "Bar", {0, 300}, {320, 10});
    bar.AddComponent<Image>();
    GameObject& fill = Child(bar.transform(), "Fill", {0, 0}, {0, 10});
    fill.AddComponent<Image>();
    Slider* s = bar.AddComponent<Slider>();
    s->fillRect = fill.GetComponent<RectTransform>();
    s->SetValue(0.6f);
    graphics += 2;
  }
  return graphics;
}

}  // namespace

static void BM_UiBuildDrawList(benchmark::State& state) {
  const int graphics = BuildScreen();
  UiDrawList list;
  for (auto _ : state) {
    // The list lives outside the loop and is cleared at the start of a pass, not at the end, so
    // the item counter below still sees the last pass's items.
    list.Clear();
    UiSystem::BuildDrawList(list);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["graphics"] = graphics;
  state.counters["items"] = static_cast<double>(list.items.size());
  Engine::Reset();
}
BENCHMARK(BM_UiBuildDrawList)->Unit(benchmark::kMicrosecond);

static void BM_UiTap(benchmark::State& state) {
  BuildScreen();
  for (auto _ : state) {
    // Counted from the same corner as the layout, (1000, 500) is (40, 140) inside panel 7, which
    // falls on B8 at (0, 120). The Up in the same pass ends the press, so the next pass starts
    // with nothing held.
    EventSystem::Process({PointerPhase::Down, 0, {1000, 500}});
    EventSystem::Process({PointerPhase::Up, 0, {1000, 500}});
  }
  Engine::Reset();
}
BENCHMARK(BM_UiTap)->Unit(benchmark::kMicrosecond);

static void BM_InputGetAxis(benchmark::State& state) {
  BuildScreen();
  EventSystem::Process({PointerPhase::Down, 0, {1000, 500}});  // one button held
  Input::QueueKey(KeyCode::W, true);
  // The key is only queued above, so a frame runs before the axes are read. No frame runs inside
  // the loop, which therefore times the reads alone.
  Engine::Get().RunFrame(1.0f / 60);
  const char* axes[] = {"MCLR", "Vertical", "Horizontal", "Fire1"};
  float sum = 0;
  // One pass reads four axes, so the reported time is for four reads; the sum is kept so that they
  // cannot be dropped as unused.
  for (auto _ : state)
    for (const char* a : axes) sum += Input::GetAxis(a);
  benchmark::DoNotOptimize(sum);
  Engine::Reset();
}
BENCHMARK(BM_InputGetAxis);
