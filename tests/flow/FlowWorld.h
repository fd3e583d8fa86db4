// Headless worlds for the flow tests: a fresh engine with a fixed 1/16 s clock and a
// data folder of its own, a main scene built in code (screen manager, panels, level
// buttons, scroller, bar, HUD, control groups) and a gameplay part (game manager,
// mission runner, gameplay camera, marker overlay).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ads/PelmoSdk.h"
#include "game/flow/GameManager.h"
#include "game/flow/MissionAI.h"
#include "game/flow/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/WorldMarkerOverlay.h"

namespace flowtest {

inline constexpr float kFrame = 1.0f / 16;  // exact in binary: timed calls land on frames

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Whole frames covering `seconds` of real time.
  static void Run(float seconds);
  static void Frames(int n);

  // True when `text` was logged (exactly) since the test began; Count gives how often.
  static bool Logged(std::string_view text);
  static int Count(std::string_view text);
  static void ClearLog();
  // An error-level entry containing `part` was logged since the test (or ClearLog).
  static bool ErrorLogged(std::string_view part = "");

  std::string dataDir;
};

// The main scene's screen manager and everything it refers to.
struct MainWorld {
  ws::UIManager* ui = nullptr;
  ws::Camera* uiCamera = nullptr;
  std::vector<ws::Button*> levelButtons;
  ws::GameObject* background = nullptr;
  ws::Button* startButton = nullptr;  // first button of MissionStatement
  ws::PelmoSdk* sdk = nullptr;        // nullptr unless asked for

  // `levels` buttons (one page each); the facade only with `withSdk`.
  static MainWorld Build(int levels, bool withSdk = true);

  // What the screen manager asked of the facade: requests of ad sequence `id` so far
  // (each of the facade's test sequences moves one slot on per request, of 64), and
  // whether its banner is showing.
  int AdRequests(int id) const;
  bool BannerShown() const;
};

// A gameplay part in its own scene "GamePlay": game manager, one mission, the gameplay
// camera (disabled) and a marker overlay.
struct PlayWorld {
  ws::GameManager* gm = nullptr;
  ws::MissionAI* mission = nullptr;
  ws::Camera* camera = nullptr;
  ws::WorldMarkerOverlay* overlay = nullptr;

  // Objectives with these counts ("Task 1", "Task 2", ...).
  static PlayWorld Build(const std::vector<int>& counts, bool levelProgress = false);
};

// The compact text of a save record, or "<none>".
std::string Record(std::string_view id);

// Whether the panel is (being) shown with its object active.
inline bool Showing(const ws::Panel* p) {
  return p && p->gameObject().activeSelf() && p->isShown();
}

}  // namespace flowtest
