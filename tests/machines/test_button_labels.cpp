// A level relabels buttons of a menu group while it lives: a small menu and a level
// object in one headless scene.
#include <gtest/gtest.h>

#include "game/machines/ButtonLabels.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

using namespace ws;

namespace {

// Checks that ButtonLabels writes its texts into a menu when the level starts and puts the old
// ones back when the level is destroyed. The fixture builds two buttons, each with its Text on a
// child, and keeps pointers to those Texts. A test fills the paired lists of paths and labels,
// then runs one frame, as the component acts only once the engine runs.
struct ButtonLabelsTest : ::testing::Test {
  Text *slew = nullptr, *hook = nullptr;

  void SetUp() override {
    Engine::Reset();
    Log::SetEchoToStderr(false);
    SceneManager::CreateScene("Test");
    GameObject* group = GameObject::Create("Group");
    slew = Button(*group, "SlewLeft", "SLEW L");
    hook = Button(*group, "HookUp", "HOOK UP");
  }
  void TearDown() override { Engine::Reset(); }

  static Text* Button(GameObject& group, const char* name, const char* text) {
    // The path in a test names this object, while the text sits one level below it on "Label".
    GameObject* b = GameObject::Create(name);
    b->transform().SetParent(&group.transform(), false);
    GameObject* label = GameObject::Create("Label");
    label->transform().SetParent(&b->transform(), false);
    Text* t = label->AddComponent<Text>();
    t->text = text;
    return t;
  }
};

TEST_F(ButtonLabelsTest, RelabelsWhileTheLevelLivesAndRestoresAfter) {
  GameObject* level = GameObject::Create("Level");
  auto* labels = level->AddComponent<ButtonLabels>();
  // One path leads nowhere and must not stop the entries after it, and one button is listed twice.
  labels->buttons = {"/Group/SlewLeft", "/Group/Missing", "/Group/HookUp", "/Group/SlewLeft"};
  labels->labels = {"CRAB L", "NOWHERE", "HOIST UP", "AGAIN"};
  Engine::Get().RunFrame(0.02f);
  EXPECT_EQ(slew->text, "AGAIN");  // the last entry for a button wins
  EXPECT_EQ(hook->text, "HOIST UP");
  DestroyImmediate(level);
  // Had the second entry for this button saved "CRAB L" as the old text, that would come back
  // instead.
  EXPECT_EQ(slew->text, "SLEW L");
  EXPECT_EQ(hook->text, "HOOK UP");
}

TEST_F(ButtonLabelsTest, UnpairedEntriesAreReportedAndLeft) {
  auto* labels = GameObject::Create("Level")->AddComponent<ButtonLabels>();
  labels->buttons = {"/Group/SlewLeft", "/Group/HookUp"};
  labels->labels = {"CRAB L"};
  Log::ClearHistory();
  Engine::Get().RunFrame(0.02f);
  EXPECT_EQ(slew->text, "CRAB L");
  EXPECT_EQ(hook->text, "HOOK UP");
  bool reported = false;
  // Looks for an error that names the component, whatever its exact wording.
  for (const LogEntry& e : Log::History())
    reported |= e.level == LogLevel::Error && e.text.find("ButtonLabels") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
