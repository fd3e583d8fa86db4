// The UI drawn for real through the GL backend offscreen: a flat image, a tinted
// disabled button, a half radial gauge and a text label land where their layout puts
// them, over the camera's clear colour.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/sdl/RenderApp.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace ws;

namespace {

const Color kClear{0, 0, 0.5f, 1};

GameObject& Element(Transform& parent, const char* name, Rect r) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent, false);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {r.x, r.y};
  rt->sizeDelta = {r.width, r.height};
  return *go;
}

}  // namespace

TEST(OffscreenUi, ElementsLandWhereTheirLayoutPutsThem) {
  std::string error;
  ASSERT_TRUE(RenderApp::OpenWindow({.offscreen = true, .width = 640, .height = 360}, &error))
      << error;
  Engine::Reset();
  SceneManager::CreateScene("Ui");
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = kClear;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();  // 1280 x 720 reference: half size on this screen
  Transform& root = canvas->transform();
  Element(root, "Red", {100, 100, 200, 200}).AddComponent<Image>()->color = {1, 0, 0, 1};
  GameObject& off = Element(root, "Off", {400, 100, 200, 200});
  off.AddComponent<Image>();  // white, tinted by the disabled button
  off.AddComponent<Button>()->SetInteractable(false);
  Image* gauge = Element(root, "Gauge", {700, 100, 200, 200}).AddComponent<Image>();
  gauge->color = {0, 1, 0, 1};
  gauge->type = ImageType::Filled;
  gauge->fillMethod = FillMethod::Horizontal;
  gauge->SetFillAmount(0.5f);
  Text* label = Element(root, "Label", {100, 450, 800, 150}).AddComponent<Text>();
  label->text = "WORKSITE";
  label->fontSize = 120;
  label->color = {1, 1, 1, 1};

  Engine::Get().RunFrame(1.0f / 60);
  TexturePtr shot = RenderApp::Capture();
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 640);
  auto px = [&](int x, int y) { return shot->GetPixel32(x, y); };
  EXPECT_EQ(px(100, 100), (Color32{255, 0, 0, 255}));  // centre of the red image
  EXPECT_EQ(px(20, 20), Color32::From(kClear));        // outside every element
  Color32 grey = px(250, 100);                         // disabled tint over white
  EXPECT_LT(grey.r, 230);
  EXPECT_GT(grey.r, 40);
  EXPECT_EQ(px(370, 100), (Color32{0, 255, 0, 255}));  // left half of the gauge
  EXPECT_EQ(px(430, 100), Color32::From(kClear));      // right half: not filled
  int bright = 0;
  for (int y = 225; y < 300; ++y)
    for (int x = 50; x < 450; ++x) bright += px(x, y).r > 200 && px(x, y).b > 200;
  EXPECT_GT(bright, 500) << "no text drawn";
  RenderApp::CloseWindow();
  Engine::Reset();
}
