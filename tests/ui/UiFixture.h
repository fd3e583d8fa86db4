// A fresh headless world per test with a 1280 x 720 screen (one canvas unit is one
// pixel on a default canvas) and a fixed clock of 1/16 s frames, plus builders for the
// small UIs the tests tap on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ws {

class UiFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 16;

  void SetUp() override {
    Engine::Reset();
    Screen::SetSize(1280, 720);
    SceneManager::CreateScene("UiTest");
  }
  void TearDown() override { Engine::Reset(); }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(kFrame);
  }

  static Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return *c;
  }

  // A child element at `rect` (canvas units from the parent's bottom-left corner).
  static GameObject& Element(Component& parent, const std::string& name, Rect rect) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {rect.x, rect.y};
    rt->sizeDelta = {rect.width, rect.height};
    return *go;
  }

  // An element with an image and a button that records its events into `log`.
  static Button& MakeButton(Component& parent, const std::string& name, Rect rect,
                            std::vector<std::string>* log = nullptr) {
    GameObject& go = Element(parent, name, rect);
    go.AddComponent<Image>();
    Button* b = go.AddComponent<Button>();
    if (log) {
      b->onPress.AddListener([log, name] { log->push_back(name + ".press"); });
      b->onRelease.AddListener([log, name] { log->push_back(name + ".release"); });
      b->onClick.AddListener([log, name] { log->push_back(name + ".click"); });
    }
    return *b;
  }

  static void Tap(Vector2 at, int finger = 0) {
    EventSystem::Process({PointerPhase::Down, finger, at});
    EventSystem::Process({PointerPhase::Up, finger, at});
  }
};

}  // namespace ws
