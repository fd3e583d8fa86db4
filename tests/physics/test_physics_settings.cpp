// The settings file: loaded by the physics world on its own, and again after
// Engine::Reset unless code installed settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Value.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace ws;

namespace {

struct PhysicsSettingsFile : ::testing::Test {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("ws_physics_" + std::to_string(::getpid()) + ".json"))
                         .string();
  void TearDown() override {
    std::filesystem::remove(path);
    Physics::SetSettingsFile("");
    Engine::Reset();
    Physics::ResetSettings();
  }
  void Write(const char* text) {
    std::filesystem::remove(path);
    if (text) std::ofstream(path) << text;
  }
  // Vertical speed of a body that fell for 0.5 s in a fresh world: the gravity the
  // world really uses.
  float FallSpeed() {
    SceneManager::CreateScene("Test");
    GameObject* go = GameObject::Create("Crate");
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    for (int i = 0; i < 25; ++i) Engine::Get().RunFrame(0.02f);
    return rb->velocity().y / 0.5f;
  }
  int ErrorsNamingFile() const {
    int n = 0;
    for (const LogEntry& e : Log::History())
      if (e.level == LogLevel::Error && e.text.find(path) != std::string::npos) ++n;
    return n;
  }
};

constexpr const char* kGood =
    R"({"physics": {"gravity": [0, -5, 0], "layers": {"8": "Load"},
                    "ignoreCollisions": [["Load", "Load"]]}})";

TEST_F(PhysicsSettingsFile, LoadsOnFirstUseOrKeepsDefaultsWithOneLine) {
  struct Row {
    const char* name;
    const char* file;  // nullptr: no file
    float gravity;
    int loadLayer;
    int errors;
  };
  const Row rows[] = {
      {"good", kGood, -5, 8, 0},
      {"missing", nullptr, -9.81f, -1, 0},
      {"not JSON", R"({"physics": {"gravity": [0, -5)", -9.81f, -1, 1},
      {"bad entry", R"({"physics": {"gravity": "down", "layers": {"8": "Load"}}})", -9.81f, 8, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Write(r.file);
    Engine::Reset();
    Log::ClearHistory();
    Physics::SetSettingsFile(path);
    EXPECT_NEAR(FallSpeed(), r.gravity, 0.05f);
    EXPECT_FLOAT_EQ(Physics::gravity().y, r.gravity);
    EXPECT_EQ(LayerMask::NameToLayer("Load"), r.loadLayer);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 8), r.loadLayer == 8 && r.errors == 0);
    EXPECT_EQ(ErrorsNamingFile(), r.errors);
  }
}

TEST_F(PhysicsSettingsFile, ResetReloadsTheFileButKeepsInstalledSettings) {
  Write(kGood);
  Physics::SetSettingsFile(path);
  Engine::Reset();
  EXPECT_FLOAT_EQ(Physics::gravity().y, -5);
  // Changed at run time: a fresh run reads the file again.
  Physics::SetGravity({0, -2, 0});
  LayerMask::SetLayerName(8, "Other");
  Engine::Reset();
  EXPECT_NEAR(FallSpeed(), -5, 0.05f);
  EXPECT_EQ(LayerMask::NameToLayer("Load"), 8);
  // Installed by code: kept through resets.
  Physics::ApplySettings(ParseJson(R"({"gravity": [0, -1, 0]})").value, "test");
  Engine::Reset();
  EXPECT_NEAR(FallSpeed(), -1, 0.05f);
  EXPECT_EQ(LayerMask::NameToLayer("Load"), 8);  // applied over the file's settings
  Physics::ResetSettings();
  Engine::Reset();
  EXPECT_FLOAT_EQ(Physics::gravity().y, -9.81f);
  EXPECT_EQ(LayerMask::NameToLayer("Load"), -1);
}

}  // namespace
