// Shared set-up of the scene tests: a fresh engine with the loader installed and the
// templates of tests/fixtures/scenes/prefabs, plus a field reader by path.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/Template.h"
#include "tests/scene/SceneTestTypes.h"

namespace scenetest {

inline constexpr const char* kFixtures = "tests/fixtures/scenes";
inline constexpr const char* kSite = "tests/fixtures/scenes/Site.json";

struct SceneTest : ::testing::Test {
  void SetUp() override {
    ws::Engine::Reset();
    ws::Log::SetEchoToStderr(false);
    ws::Log::ClearHistory();
    ws::SceneFiles::Install();
    ws::SceneFiles::ClearFieldOverrides();
    ws::Assets::SetRoot(kFixtures);
    ws::Template::ClearCache();
    Probe::awakes = 0;
  }
  void TearDown() override {
    ws::SceneFiles::ClearFieldOverrides();
    ws::Assets::SetRoot("");
    ws::Template::ClearCache();
    ws::Engine::Reset();
  }
};

inline ws::GameObject* At(std::string_view path) { return ws::GameObject::FindByPath(path); }

template <class T = Probe>
T* Get(std::string_view path) {
  ws::GameObject* go = At(path);
  return go ? go->GetComponent<T>() : nullptr;
}

// A reflected field of the object at `path` as compact JSON (references as paths);
// "<missing>" when the object, component or field is not there.
inline std::string FieldJson(ws::GameObject* go, std::string_view component,
                             std::string_view field) {
  const ws::TypeInfo* type = ws::TypeRegistry::Find(component);
  if (!go || !type) return "<missing>";
  const void* self = go;
  if (type != &ws::TypeRegistry::Of<ws::GameObject>()) {
    ws::Component* c = go->GetComponent(*type);
    if (!c) return "<missing>";
    self = type->fromComponent(c);
  }
  const ws::FieldInfo* f = type->FindField(field);
  return f ? ws::ToJson(f->get(self)) : "<missing>";
}

// One reflected field expected as compact JSON; ExpectFields checks a table of them.
struct FieldRow {
  const char* path;
  const char* component;
  const char* field;
  const char* json;
};

inline void ExpectFields(std::initializer_list<FieldRow> rows) {
  for (const FieldRow& r : rows) {
    SCOPED_TRACE(std::string(r.path) + " " + r.component + "." + r.field);
    EXPECT_EQ(FieldJson(At(r.path), r.component, r.field), r.json);
  }
}

// Every error-level entry logged so far, one per line.
inline std::string LoggedErrors() {
  std::string out;
  for (const ws::LogEntry& e : ws::Log::History())
    if (e.level == ws::LogLevel::Error) out += e.text + "\n";
  return out;
}

}  // namespace scenetest
