// The cross-promotion panel drawn for real through the GL backend offscreen: once
// shown it covers a canvas that sorts above its template's own order, with the
// game's picture where the template places it; closed, the canvas below shows again.
#include <gtest/gtest.h>

#include "PromoTestEnv.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/sdl/RenderApp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "promo/CrossPromo.h"

namespace ws::test {
namespace {

class OffscreenPanel : public PromoTest {};

TEST_F(OffscreenPanel, ShownPanelCoversEveryCanvasWithThePicture) {
  std::string error;
  ASSERT_TRUE(RenderApp::OpenWindow({.offscreen = true, .width = 640, .height = 360}, &error))
      << error;
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = {0, 0, 0.5f, 1};
  // A full-screen red layer that sorts above the template's own order (100).
  GameObject* hud = GameObject::Create("Hud");
  hud->AddComponent<RectTransform>();
  hud->AddComponent<Canvas>()->sortingOrder = 500;
  GameObject* cover = GameObject::Create("Cover");
  cover->transform().SetParent(&hud->transform(), false);
  cover->AddComponent<RectTransform>()->StretchToParent();
  cover->AddComponent<Image>()->color = {1, 0, 0, 1};

  server().Put("/feed.xml", Feed("<count id=\"3\"/>", {PromoGame(1, "crane_rush")}));
  CrossPromo* panel = MakePanel("/feed.xml");
  ASSERT_TRUE(Settle());
  panel->showPelmoAds();
  Engine::Get().RunFrame(1.0f / 60);
  TexturePtr shown = RenderApp::Capture();
  ASSERT_TRUE(shown);
  // The picture is 440 units square, 60 above the centre of a 1280 x 720 layout: on
  // this screen 220 pixels around (320, 210). A quarter up from its centre is the
  // game's colour (the white band runs through the middle).
  EXPECT_EQ(shown->GetPixel32(320, 265), (Color32{214, 64, 36, 255}));
  // Beside it the panel's dark backdrop hides the red layer almost entirely.
  const Color32 backdrop = shown->GetPixel32(40, 40);
  EXPECT_LT(backdrop.r, 60);

  panel->closePromoGame();
  Engine::Get().RunFrame(1.0f / 60);
  TexturePtr closed = RenderApp::Capture();
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->GetPixel32(320, 265), (Color32{255, 0, 0, 255}));
  RenderApp::CloseWindow();
}

}  // namespace
}  // namespace ws::test
