// A tiny headless world for the farm chores: a fresh engine with a fixed 1/64 s clock
// (exact in binary, so held times and tween ends land on frames) and, when a test asks
// for it, a stand-in screen manager whose control groups are plain objects in Control
// order (the FishBar and ProgressBar groups carry a slider, the bar's first child a
// percentage label).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/flow/Control.h"
#include "game/flow/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace choretest {

inline constexpr float kFrame = 1.0f / 64;

class ChoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ws::Engine::Reset();
    ws::Physics::ResetSettings();
    ws::Log::SetEchoToStderr(false);
    ws::Log::ClearHistory();
    ws::SceneManager::CreateScene("Test");
  }
  void TearDown() override { ws::Engine::Reset(); }

  static void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) ws::Engine::Get().RunFrame(dt);
  }
  // Whole frames covering `seconds`.
  static void Run(float seconds, float dt = kFrame) {
    Frames(static_cast<int>(seconds / dt + 0.5f), dt);
  }
  // Holds the axis for one frame, then lets go.
  static void Tap(std::string_view axis) {
    ws::Input::SetAxis(axis, 1);
    Frames(1);
    ws::Input::SetAxis(axis, 0);
  }
  static bool ErrorLogged(std::string_view part) {
    for (const ws::LogEntry& e : ws::Log::History())
      if (e.level == ws::LogLevel::Error && e.text.find(part) != std::string::npos) return true;
    return false;
  }

  // The stand-in screen manager: its object stays inactive (no Awake, no Start), so
  // only its control groups and `instance` are there.
  ws::UIManager* Screen() {
    ws::GameObject* root = ws::GameObject::Create("Screen");
    root->SetActive(false);
    auto* ui = root->AddComponent<ws::UIManager>();
    for (int i = 0; i < ws::kControlCount; ++i) {
      ws::GameObject* g = ws::GameObject::Create("Group" + std::to_string(i));
      g->SetActive(false);
      const auto c = static_cast<ws::Control>(i);
      if (c == ws::Control::FishBar || c == ws::Control::ProgressBar) {
        auto* s = g->AddComponent<ws::Slider>();
        s->SetMaxValue(7);  // not the chores' range: they must set or read it
        ws::GameObject* label = ws::GameObject::Create("Percent");
        label->transform().SetParent(&g->transform(), false);
        label->AddComponent<ws::Text>();
      }
      ui->Controls.emplace_back(g);
    }
    ws::UIManager::instance = ui;
    return ui;
  }
  static ws::GameObject* Group(ws::UIManager& ui, ws::Control c) {
    return ui.Controls[static_cast<size_t>(c)].get();
  }
};

}  // namespace choretest
