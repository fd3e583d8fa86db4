// Scene building cost: a scene file of N objects (each with a component of a few
// fields and a reference to its neighbour), and run-time instances of a small
// template and clones of an object.
#include "platform/core/Scene.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/Template.h"

using namespace ws;

namespace {
// The four fields take in a number, a whole number, a text and a reference to another object, so
// building a scene exercises each of these kinds.
class BenchCrate : public Component {
 public:
  float mass = 1;  // kg
  int count = 0;
  std::string label;
  Ref<GameObject> next;
  // These names are the keys under "fields" in both SceneText and Stack.json, so a renamed key has
  // to change in all three places.
  static void Reflect(TypeBuilder<BenchCrate>& t) {
    t.Field("mass", &BenchCrate::mass);
    t.Field("count", &BenchCrate::count);
    t.Field("label", &BenchCrate::label);
    t.Field("next", &BenchCrate::next);
  }
};

std::string SceneText(int n) {
  std::string objects;
  for (int i = 0; i < n; ++i) {
    if (i) objects += ",";
    // The reference wraps round: with n = 100, C0 points to C1 and C99 back to C0, so each path
    // names an object of this file. Most of them point forward, to an object that comes later in
    // the text.
    objects += R"({"name": "C)" + std::to_string(i) + R"(", "transform": {"position": [1, 2, 3]},
      "components": [{"type": "BenchCrate", "fields": {"mass": 2.5, "count": 3, "label": "crate",
      "next": "/Yard/C)" +
               std::to_string((i + 1) % n) + R"("}}]})";
  }
  return R"({"name": "Bench", "objects": [{"name": "Yard", "children": [)" + objects + "]}]}";
}

// A template of a root and two children, each with a crate, in a private folder.
struct TemplateFolder {
  // The process id in the name keeps two benchmark runs at the same time out of each other's
  // folder.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("worksite_bench_" + std::to_string(::getpid()));
  TemplateFolder() {
    std::filesystem::create_directories(dir / "prefabs");
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // asset root is pointed at the folder.
    std::ofstream(dir / "prefabs" / "Stack.json") << R"({"name": "Stack",
      "components": [{"type": "BenchCrate", "fields": {"mass": 4, "next": "./A"}}],
      "children": [
        {"name": "A", "components": [{"type": "BenchCrate", "fields": {"next": "./B"}}]},
        {"name": "B", "components": [{"type": "BenchCrate", "fields": {"next": "."}}]}]})";
    Assets::SetRoot(dir.string());
    // Clearing the cache here and again in the destructor keeps templates of one asset root from
    // being served under another.
    Template::ClearCache();
  }
  ~TemplateFolder() {
    Assets::SetRoot("");
    Template::ClearCache();
    std::filesystem::remove_all(dir);
  }
};
}  // namespace

WORKSITE_COMPONENT(BenchCrate)

static void BM_BuildScene(benchmark::State& state) {
  Engine::Reset();
  const int n = static_cast<int>(state.range(0));
  // The text is made once, outside the timed loop.
  const std::string text = SceneText(n);
  for (auto _ : state) {
    Scene staged;
    staged.name = "Bench";
    std::string error;
    if (!SceneFiles::BuildFromText(staged, "bench", text, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    // The teardown is part of the timed loop, so the figure covers building and destroying the
    // objects.
    auto roots = staged.GetRootGameObjects();
    for (GameObject* r : roots) DestroyImmediate(r);
  }
  // The rate is per crate: with n = 100 each pass also builds the Yard parent, which is not
  // counted.
  state.SetItemsProcessed(state.iterations() * n);
  Engine::Reset();
}
BENCHMARK(BM_BuildScene)->Arg(100)->Arg(1000);

static void BM_InstantiateTemplate(benchmark::State& state) {
  Engine::Reset();
  // Declared after the first reset and destroyed after the last one, so the engine is emptied
  // before the folder goes.
  TemplateFolder folder;
  SceneManager::CreateScene("Bench");
  for (auto _ : state) {
    GameObject* stack = Instantiate("Stack", Vector3(1, 0, 0), Quaternion(1, 0, 0, 0));
    if (!stack) {
      state.SkipWithError("template did not build");
      break;
    }
    // Destroying the instance on each pass keeps the scene from growing with the iteration count.
    DestroyImmediate(stack);
  }
  Engine::Reset();
}
BENCHMARK(BM_InstantiateTemplate);

static void BM_CloneObject(benchmark::State& state) {
  Engine::Reset();
  TemplateFolder folder;
  SceneManager::CreateScene("Bench");
  // The original is built once and outlives the loop, so the passes time only the cloning and the
  // removal of the copy.
  GameObject* original = Instantiate("Stack");
  for (auto _ : state) {
    GameObject* copy = Instantiate(original);
    if (!copy) {
      state.SkipWithError("clone failed");
      break;
    }
    DestroyImmediate(copy);
  }
  Engine::Reset();
}
BENCHMARK(BM_CloneObject);
