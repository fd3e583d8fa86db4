// A tiny headless world for the scripted helpers: no gravity, frames of 1/50 s with one
// physics step each (exact frame counts for timed calls and tweens), helpers to make
// trigger volumes, bodies and markers, and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace helperstest {

using namespace ws;

constexpr float kFrame = 0.02f;  // one physics step per frame

struct HelpersWorld : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    Physics::SetGravity({0, 0, 0});
    Log::SetEchoToStderr(false);
    Log::ClearHistory();
    SceneManager::CreateScene("Helpers");
  }
  void TearDown() override { Engine::Reset(); }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(kFrame);
  }
  static void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

  // A static trigger box of `size` at `at`.
  static GameObject* Trigger(const char* name, Vector3 at, Vector3 size = {2, 2, 2}) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return go;
  }
  // A small kinematic body (a body on one side makes trigger contacts report).
  static GameObject* Body(const char* name, Vector3 at, const char* tag = "Player") {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    go->AddComponent<Rigidbody>()->isKinematic = true;
    return go;
  }
  // A bare transform at a local pose under `parent` (or the scene root).
  static Transform& Marker(const char* name, Vector3 local, Transform* parent = nullptr,
                           Vector3 euler = {0, 0, 0}, Vector3 scale = {1, 1, 1}) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform().SetParent(parent, false);
    go->transform().SetLocalPosition(local);
    go->transform().SetLocalEulerAngles(euler);
    go->transform().SetLocalScale(scale);
    return go->transform();
  }
  // Log entries of `level` containing `part`.
  static int Logged(LogLevel level, const std::string& part) {
    int n = 0;
    for (const LogEntry& e : Log::History())
      n += e.level == level && e.text.find(part) != std::string::npos;
    return n;
  }
};

inline void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Angles in [0, 360) compared on the circle.
inline void ExpectAngles(const Vector3& a, const Vector3& b, float tolerance = 0.05f) {
  for (int i = 0; i < 3; ++i) {
    const float d = std::fmod(std::fabs(a[i] - b[i]), 360.0f);
    EXPECT_LT(std::min(d, 360 - d), tolerance) << "axis " << i << ": " << a[i] << " vs " << b[i];
  }
}

}  // namespace helperstest
