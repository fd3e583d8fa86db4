// Shared set-up of the promotion tests: a fresh headless engine with the scene loader,
// the real content templates and a feed server on loopback, plus helpers to write
// feeds, make panels and icons, run frames and read what the player would see.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "FeedServer.h"
#include "platform/core/Component.h"

namespace ws {
class CrossPromo;
class PromoIcon2;
class PelmoServerAds;
}  // namespace ws

namespace ws::test {

// The sample games of tests/fixtures/promo/site/pics: a promotion entry for one of
// them has the game's name as headline, its picture, and a store link naming it.
std::string StoreLink(std::string_view game);
std::string PromoGame(int id, std::string_view game);
// `text` with the characters XML reserves written as entities.
std::string XmlText(std::string_view text);
// The same with another store link (the running game's, a hostile one ...).
std::string PromoGameWithLink(int id, std::string_view game, std::string_view link);
// <games> + `head` (count elements) + the game elements + </games>.
std::string Feed(std::string_view head, std::initializer_list<std::string> games);
std::string PicturePath(std::string_view game);

class PromoTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

 protected:
  void SetUp() override;
  void TearDown() override;

  static FeedServer& server() { return *server_; }

  // Frames of 1/60 s until `done` or `seconds` of real time have passed.
  static bool RunUntil(const std::function<bool()>& done, double seconds = 5);
  // Frames until no download has run for several frames in a row.
  static bool Settle(double seconds = 5);

  // The panel template, instanced as the ad facade does, reading the feed at `path`
  // of the server on desktop ("" keeps the preset addresses).
  static CrossPromo* MakePanel(const std::string& path);
  // The icon template on a canvas of its own (the same for `path`).
  static PromoIcon2* MakeIcon(const std::string& path);
  static PelmoServerAds* MakeServerAds(const std::string& path, bool sceneValue);

  // The sample game whose picture is on screen, "" when nothing is visible.
  static std::string Shown(const CrossPromo& panel);
  static std::string Shown(const PromoIcon2& icon);

  // Log entries equal to `text`, or containing it.
  static int Logged(std::string_view text);
  static int LoggedContaining(std::string_view part);
  static std::string LastLogContaining(std::string_view part);

 private:
  static FeedServer* server_;
};

}  // namespace ws::test
