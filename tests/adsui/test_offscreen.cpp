// The sandbox's test ad drawn for real through the GL backend offscreen, over a red
// canvas of sorting order 1000: the yellow "TEST AD" band, the light card, the red
// close button and the darkened game around the card are where the layout puts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/adlib/sandbox/AdSandbox.h"
#include "platform/adlib/sandbox/SandboxAdMob.h"
#include "platform/adsui/AdOverlayLayout.h"
#include "platform/adsui/AdOverlayView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/sdl/RenderApp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace ws;

namespace {

bool Near(Color32 a, Color b, int tolerance = 3) {
  Color32 e = Color32::From(b);
  return std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
         std::abs(a.b - e.b) <= tolerance;
}

Color32 At(const Texture& shot, Vector2 p) { return shot.GetPixel32(int(p.x), int(p.y)); }

std::string Describe(Color32 c) {
  std::ostringstream out;
  out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
  return out.str();
}

}  // namespace

TEST(OffscreenAdsUi, MarkedTestAdCoversTheGame) {
  std::string error;
  ASSERT_TRUE(RenderApp::OpenWindow({.offscreen = true, .width = 640, .height = 360}, &error))
      << error;
  Engine::Reset();
  SceneManager::CreateScene("Ads");
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = {0, 0, 0.5f, 1};
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>()->sortingOrder = 1000;
  GameObject* red = GameObject::Create("Red");
  red->transform().SetParent(&canvas->transform(), false);
  auto* rt = red->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  red->AddComponent<Image>()->color = {1, 0, 0, 1};

  AdSandboxSettings settings;
  settings.headless = false;
  settings.admob.loadLatencySeconds = 0;
  AdSandbox::Get().Configure(settings);
  SandboxAdMob admob;
  auto ad = admob.CreateInterstitial("unit-offscreen");
  ad->LoadAd({});
  Engine::Get().RunFrame(1 / 60.0f);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  Engine::Get().RunFrame(1 / 60.0f);

  TexturePtr shot = RenderApp::Capture();
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 640);
  const AdOverlayLayout l = AdOverlayLayout::Current();
  // Points clear of any text: the header's far left, the card's lower right corner,
  // the close button's corner, the screen's corner.
  const Vector2 band{l.header.x + 3, l.header.center().y};
  const Vector2 card{l.card.xMax() - 3, l.card.y + 3};
  const Vector2 close{l.closeButton.xMax() - 3, l.closeButton.yMax() - 3};
  const Color dimmedRed{0.15f, 0, 0, 1};  // the red canvas under a backdrop of alpha 0.85
  EXPECT_TRUE(Near(At(*shot, band), AdOverlayView::kMark)) << Describe(At(*shot, band));
  EXPECT_TRUE(Near(At(*shot, card), AdOverlayView::kCard)) << Describe(At(*shot, card));
  EXPECT_TRUE(Near(At(*shot, close), AdOverlayView::kClose)) << Describe(At(*shot, close));
  EXPECT_TRUE(Near(At(*shot, {2, 2}), dimmedRed)) << Describe(At(*shot, {2, 2}));

  // Text is drawn: the band holds dark "TEST AD" glyph pixels, the card dark lines.
  auto darkPixels = [&](const Rect& r) {
    int n = 0;
    for (int y = int(r.y); y < int(r.yMax()); ++y)
      for (int x = int(r.x); x < int(r.xMax()); ++x) n += shot->GetPixel32(x, y).r < 100;
    return n;
  };
  EXPECT_GT(darkPixels(l.header), 50);
  EXPECT_GT(darkPixels(l.body), 50);

  // For a reviewer who wants to see it.
  EXPECT_TRUE(
      shot->SavePng((std::filesystem::temp_directory_path() / "worksite_test_ad.png").string()));

  AdSandbox::Get().CloseOverlay();
  Engine::Get().RunFrame(1 / 60.0f);
  TexturePtr after = RenderApp::Capture();
  ASSERT_TRUE(after);
  EXPECT_TRUE(Near(At(*after, band), {1, 0, 0, 1})) << "the closed ad is still on screen";
  Engine::Reset();
  RenderApp::CloseWindow();
}
