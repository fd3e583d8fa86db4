// A fresh engine with a small world built in code:
//   /World            RunnerProbe (count 2, two goals, mode Lifting)
//   /World/A          RunnerProbe, inactive
//   /World/B          (no probe)
//   /Other/B          RunnerProbe
// and a data folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/Scene.h"
#include "tests/runner/RunnerProbe.h"

namespace runnertest {

// The objects are made through the engine and never deleted here, so world, a and otherB are
// borrowed pointers, meant for use only until TearDown resets the engine.
struct RunnerTest : ::testing::Test {
  std::string dataDir;
  RunnerProbe* world = nullptr;
  RunnerProbe* a = nullptr;
  RunnerProbe* otherB = nullptr;

  void SetUp() override {
    ws::Engine::Reset();
    ws::Application::Reset();
    ws::Log::SetEchoToStderr(false);
    ws::Log::ClearHistory();
    // The process id and the test name together keep the folder apart from that of another test,
    // or of a second test process running at the same time.
    dataDir = (std::filesystem::temp_directory_path() /
               ("worksite-runner-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
    // Files may remain from a run that stopped before TearDown and happened to have the same
    // process id.
    std::filesystem::remove_all(dataDir);
    ws::Application::SetDataFolder(dataDir);
    // Reload follows SetDataFolder so that preferences come from this test's own folder and not
    // from values still held in memory.
    ws::Preferences::Reload();
    // A static member is not tied to the objects of one test, so a value written by an earlier
    // test would otherwise carry over.
    RunnerProbe::startlevel = 0;

    ws::Scene* scene = ws::SceneManager::CreateScene("Yard");
    ws::SceneManager::SetActiveScene(scene);
    ws::GameObject* w = ws::GameObject::Create("World", scene);
    world = w->AddComponent<RunnerProbe>();
    world->count = 2;
    world->mode = Mode::Lifting;
    world->objective = {{"lift", 2}, {"drop", 1}};
    ws::GameObject* childA = ws::GameObject::Create("A", scene);
    childA->transform().SetParent(&w->transform(), false);
    a = childA->AddComponent<RunnerProbe>();
    childA->SetActive(false);
    ws::GameObject* childB = ws::GameObject::Create("B", scene);
    childB->transform().SetParent(&w->transform(), false);
    ws::GameObject* other = ws::GameObject::Create("Other", scene);
    ws::GameObject* b2 = ws::GameObject::Create("B", scene);
    b2->transform().SetParent(&other->transform(), false);
    otherB = b2->AddComponent<RunnerProbe>();
  }
  void TearDown() override {
    ws::Engine::Reset();
    ws::Application::Reset();
    ws::Preferences::Reload();
    std::filesystem::remove_all(dataDir);
  }
};

}  // namespace runnertest
