/*
 * Builds the world each promotion test runs in and reads back what it did. One feed server lives
 * for the whole suite, while SetUp resets engine, settings, log and rotation counters for each
 * test. The feed builders write XML with the sample host, which FeedServer::Put turns into the
 * real address. The Make functions create components that read such a feed, RunUntil and Settle
 * drive frames until the downloads are done, and Shown and the log helpers report the result.
 */
#include "PromoTestEnv.h"

#include <chrono>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/net/Downloads.h"
#include "platform/render/Texture.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "promo/CrossPromo.h"
#include "promo/PelmoServerAds.h"
#include "promo/PromoIcon2.h"

namespace ws::test {

namespace {
// Background colours of the sample pictures (make_pictures.py).
struct SampleGame {
  const char* name;
  Color32 colour;
};
// The names match the pictures that PutSite serves. A picture without a row here reads as
// "<unknown picture>".
constexpr SampleGame kSampleGames[] = {
    {"crane_rush", {214, 64, 36, 255}},
    {"harbour_builder", {32, 110, 200, 255}},
    {"farm_loader", {60, 160, 70, 255}},
    {"road_roller", {230, 180, 30, 255}},
};

// Identifies the game by one corner pixel, which must equal a table colour exactly, alpha
// included. No image or no texture gives "", so an unexpected picture stays distinct from nothing
// shown.
std::string GameShowing(const RawImage* image) {
  if (!image || !image->texture) return "";
  const Color32 corner = image->texture->GetPixel32(0, 0);
  for (const SampleGame& g : kSampleGames)
    if (g.colour == corner) return g.name;
  return "<unknown picture>";
}
}  // namespace

FeedServer* PromoTest::server_ = nullptr;

std::string StoreLink(std::string_view game) {
  std::string id(game);
  // Package names carry no underscore: "crane_rush" ends the link as com.pelmo.cranerush.
  std::erase(id, '_');
  return "https://play.google.com/store/apps/details?id=com.pelmo." + id;
}

std::string PicturePath(std::string_view game) { return "/pics/" + std::string(game) + ".png"; }

// Turns "x&hl=en" into "x&amp;hl=en". Quotes pass through unchanged, so the result suits element
// text but not attribute values.
std::string XmlText(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Only the link is escaped; the game name goes into the headline and the picture address as it is.
std::string PromoGameWithLink(int id, std::string_view game, std::string_view link) {
  return "<game id=\"" + std::to_string(id) + "\"><promoText>" + std::string(game) +
         "</promoText><thumbURL>" + FeedServer::kSampleHost + PicturePath(game) +
         "</thumbURL><Link>" + XmlText(link) + "</Link></game>";
}

std::string PromoGame(int id, std::string_view game) {
  return PromoGameWithLink(id, game, StoreLink(game));
}

// Head and games are inserted unescaped, which lets the error tests pass in broken elements.
std::string Feed(std::string_view head, std::initializer_list<std::string> games) {
  std::string xml = "<?xml version=\"1.0\"?>\n<games>" + std::string(head);
  for (const std::string& g : games) xml += "\n  " + g;
  return xml + "\n</games>\n";
}

void PromoTest::SetUpTestSuite() { server_ = new FeedServer(); }

void PromoTest::TearDownTestSuite() {
  delete server_;
  server_ = nullptr;
}

// Tests that loop over rows also call this and TearDown for each row, on top of the calls gtest
// makes, so both must bear being repeated.
void PromoTest::SetUp() {
  Engine::Reset();
  Log::SetEchoToStderr(false);
  Log::ClearHistory();
  Application::Reset();
  Settings::Reset();
  Settings::Set("promo.feedHost", server_->host());
  SceneFiles::Install();
  Assets::SetRoot("");
  Template::ClearCache();
  // The counters are static and outlive the components. Without the reset, a test would start at
  // whichever game the previous one had reached.
  CrossPromo::pickGame = 0;
  PromoIcon2::pickGame = 0;
  PelmoServerAds::pickGame = 0;
  server_->Clear();
  server_->PutSite();
  SceneManager::CreateScene("Promo");
}

void PromoTest::TearDown() {
  server_->Clear();  // lets held answers go, so transfers end
  Engine::Reset();   // destroys the components, which cancels their downloads
  Settings::Reset();
  Application::Reset();
}

// The condition is checked before the clock, so one that already holds runs no frame and succeeds.
// Game time moves 1/60 s a frame whatever the real time; the short sleep lets the server and
// transfers get on.
bool PromoTest::RunUntil(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Engine::Get().RunFrame(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Asks for four idle checks in a row, which means at least three frames, because a finished feed
// may be followed by a picture download. Any running download sets the count back to 0.
bool PromoTest::Settle(double seconds) {
  int quietFrames = 0;
  return RunUntil(
      [&] {
        quietFrames = Downloads::runningCount() == 0 ? quietFrames + 1 : 0;
        return quietFrames >= 4;
      },
      seconds);
}

CrossPromo* PromoTest::MakePanel(const std::string& path) {
  GameObject* root = Instantiate("PelmoCrossPromo");
  if (!root) return nullptr;
  CrossPromo* panel = root->GetComponentInChildren<CrossPromo>();
  // Set after instancing but before the caller runs a frame.
  if (panel && !path.empty()) panel->crossPromoXMLUrlWeb = server_->Url(path);
  return panel;
}

PromoIcon2* PromoTest::MakeIcon(const std::string& path) {
  GameObject* menu = GameObject::Create("Menu");
  menu->AddComponent<RectTransform>();
  menu->AddComponent<Canvas>();
  GameObject* go = Instantiate("PromoIcon2", &menu->transform());
  if (!go) return nullptr;
  PromoIcon2* icon = go->GetComponent<PromoIcon2>();
  if (icon && !path.empty()) icon->crossPromoXMLUrlWeb = server_->Url(path);
  return icon;
}

// Unlike in MakePanel and MakeIcon, an empty path does not keep the preset address: it gives the
// bare host.
PelmoServerAds* PromoTest::MakeServerAds(const std::string& path, bool sceneValue) {
  GameObject* go = GameObject::Create("ServerAds");
  go->SetActive(false);  // set the scene values before it wakes, as a scene file would
  auto* ads = go->AddComponent<PelmoServerAds>();
  ads->crossPromoXMLUrlWeb = server_->Url(path);
  ads->adsEnabling = sceneValue;
  go->SetActive(true);
  return ads;
}

// Needs an enabled canvas and an alpha of exactly 1, so a half-faded panel counts as hidden.
std::string PromoTest::Shown(const CrossPromo& panel) {
  const CanvasGroup* group = panel.GetComponent<CanvasGroup>();
  if (!panel.thisCanv || !panel.thisCanv->enabled() || !group || group->alpha != 1) return "";
  return GameShowing(panel.imgPromo512.get());
}

std::string PromoTest::Shown(const PromoIcon2& icon) {
  const CanvasGroup* group = icon.GetComponent<CanvasGroup>();
  if (!group || group->alpha != 1) return "";
  return GameShowing(icon.promoImage.get());
}

int PromoTest::Logged(std::string_view text) {
  int n = 0;
  for (const LogEntry& e : Log::History()) n += e.text == text;
  return n;
}

// Counts entries, not occurrences: an entry holding the text twice adds one.
int PromoTest::LoggedContaining(std::string_view part) {
  int n = 0;
  for (const LogEntry& e : Log::History()) n += e.text.find(part) != std::string::npos;
  return n;
}

std::string PromoTest::LastLogContaining(std::string_view part) {
  const auto& h = Log::History();
  for (auto it = h.rbegin(); it != h.rend(); ++it)
    if (it->text.find(part) != std::string::npos) return it->text;
  return "";
}

}  // namespace ws::test
