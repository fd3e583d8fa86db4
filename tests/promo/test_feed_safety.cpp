// Safety around what a downloaded feed may hold: store links that are not plain web
// or store links, feeds that list only this game, pictures that fail to arrive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromoTestEnv.h"
#include "platform/core/Application.h"
#include "platform/ui/RawImage.h"
#include "promo/CrossPromo.h"
#include "promo/PromoIcon2.h"

namespace ws::test {
namespace {

class FeedSafety : public PromoTest {};

// A link is opened through the engine's opener only when it is a plain http, https or
// market link; anything else is logged and dropped, by the panel and the icon alike.
TEST_F(FeedSafety, OnlyPlainStoreLinksAreOpened) {
  struct Row {
    std::string link;
    bool opened;
  };
  const Row rows[] = {
      {StoreLink("crane_rush"), true},
      {"market://details?id=com.pelmo.cranerush", true},
      {"https://play.google.com/store/apps/details?id=com.pelmo.cranerush&hl=en", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://details#Intent;scheme=market;end", false},
      {"https://play.google.com/store/apps/details?id=x;reboot", false},
      {"https://play.google.com/store/apps/details?id=$(reboot)", false},
      {"https://play.google.com/store/apps/details?id=`reboot`", false},
      {"market://details?id=x|sh", false},
      {"https://play.google.com/store/apps/details?id=x rm -rf ~", false},
      {"https://play.google.com/store/apps/details?id=x\n/bin/sh", false},
  };
  for (const Row& row : rows) {
    for (const char* owner : {"CrossPromo", "PromoIcon2"}) {
      SCOPED_TRACE(std::string(owner) + " " + row.link);
      SetUp();
      server().Put("/feed.xml",
                   Feed("<count id=\"3\"/>", {PromoGameWithLink(1, "crane_rush", row.link)}));
      if (std::string(owner) == "CrossPromo") {
        CrossPromo* panel = MakePanel("/feed.xml");
        ASSERT_TRUE(Settle());
        panel->showPelmoAds();
        panel->goPromoGame();
        EXPECT_EQ(Shown(*panel), "");
      } else {
        PromoIcon2* icon = MakeIcon("/feed.xml");
        ASSERT_TRUE(Settle());
        icon->goPromoGame();
      }
      const std::vector<std::string> expected =
          row.opened ? std::vector<std::string>{row.link} : std::vector<std::string>{};
      EXPECT_EQ(Application::openedUrls(), expected);
      EXPECT_EQ(LoggedContaining(std::string(owner) + ": store link not opened"),
                row.opened ? 0 : 1);
      TearDown();
    }
  }
}

// A store link written on its own line is the link without the line breaks around it.
TEST_F(FeedSafety, LinksAndPicturesOnTheirOwnLinesAreTrimmed) {
  const std::string entry = "<game id=\"1\"><promoText>crane_rush</promoText><thumbURL>\n    " +
                            std::string(FeedServer::kSampleHost) + PicturePath("crane_rush") +
                            "\n  </thumbURL><Link>\n    " + StoreLink("crane_rush") +
                            "\n  </Link></game>";
  server().Put("/feed.xml", Feed("<count id=\"3\"/>", {entry}));
  CrossPromo* panel = MakePanel("/feed.xml");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server().Requests(PicturePath("crane_rush")), 1);
  panel->goPromoGame();
  EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{StoreLink("crane_rush")});
}

// A feed of thousands of entries is read up to its cap, with one download at a time.
TEST_F(FeedSafety, AHugeFeedIsReadUpToItsCapWithOnePictureDownload) {
  std::string feed = "<?xml version=\"1.0\"?>\n<games><count id=\"3\"/>";
  for (int i = 0; i < 2000; ++i) feed += PromoGame(1, "game" + std::to_string(i));
  server().Put("/feed.xml", feed + "</games>");
  CrossPromo* panel = MakePanel("/feed.xml");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(panel->promoText, "game999");
  EXPECT_EQ(server().Requests(PicturePath("game999")), 1);
  EXPECT_EQ(server().Requests(PicturePath("game0")), 0);
  EXPECT_EQ(LoggedContaining("2000 game elements; only the first 1000 are read"), 1);
}

// Every entry in rotation is this game: one full rotation of new fetches, one line,
// then nothing until something asks again.
TEST_F(FeedSafety, FeedOfOnlyThisGameStopsAfterOneRotation) {
  struct Row {
    const char* name;
    const char* count;
    int fetches;  // per trigger
  };
  const Row rows[] = {
      {"count 3", "<count id=\"3\"/>", 3},
      {"count 0", "<count id=\"0\"/>", 1},
  };
  const std::string own =
      "https://play.google.com/store/apps/details?id=" + Application::bundleIdentifier();
  for (const Row& row : rows) {
    for (bool isPanel : {true, false}) {
      SCOPED_TRACE(std::string(row.name) + (isPanel ? " panel" : " icon"));
      SetUp();
      server().Put("/feed.xml", Feed(row.count, {PromoGameWithLink(1, "crane_rush", own),
                                                 PromoGameWithLink(2, "harbour_builder", own),
                                                 PromoGameWithLink(3, "farm_loader", own)}));
      CrossPromo* panel = isPanel ? MakePanel("/feed.xml") : nullptr;
      PromoIcon2* icon = isPanel ? nullptr : MakeIcon("/feed.xml");
      const std::string matched = isPanel ? "name matched intersitial" : "pelmo icon name matched";
      const std::string stop = isPanel ? "CrossPromo: every game in rotation is this game"
                                       : "PromoIcon2: every game in rotation is this game";
      ASSERT_TRUE(Settle());
      EXPECT_EQ(server().Requests("/feed.xml"), row.fetches);
      EXPECT_EQ(Logged(matched), row.fetches);
      EXPECT_EQ(LoggedContaining(stop), 1);
      EXPECT_EQ(server().Requests(PicturePath("crane_rush")), 0);
      if (isPanel) {
        EXPECT_TRUE(panel->network);
        panel->showPelmoAds();
        EXPECT_EQ(Shown(*panel), "");
        EXPECT_EQ(Logged("no ads available"), 1);
        panel->requestPelmoAds();
      } else {
        EXPECT_EQ(Shown(*icon), "");
        icon->goPromoGame();
      }
      // The next trigger runs one more rotation, and stops again.
      ASSERT_TRUE(Settle());
      EXPECT_EQ(server().Requests("/feed.xml"), 2 * row.fetches);
      EXPECT_EQ(LoggedContaining(stop), 2);
      TearDown();
    }
  }
}

// A picture that ends with an error (or is no picture) is never shown: the icon stays
// hidden, the panel answers a show request with "no ads available".
TEST_F(FeedSafety, FailedPictureIsNeverShown) {
  struct Row {
    const char* name;
    int status;
    std::string body;
    std::string line;  // logged by both classes, after "<class> picture <address>: "
  };
  const Row rows[] = {
      {"not found", 404, "<html>gone</html>", "HTTP 404 Not Found"},
      {"server error", 500, "<html>oops</html>", "HTTP 500"},
  };
  for (const Row& row : rows) {
    for (bool isPanel : {true, false}) {
      SCOPED_TRACE(std::string(row.name) + (isPanel ? " panel" : " icon"));
      SetUp();
      server().Put(PicturePath("crane_rush"), row.body, row.status);
      server().Put("/feed.xml", Feed("<count id=\"3\"/>", {PromoGame(1, "crane_rush")}));
      const std::string prefix = std::string(isPanel ? "CrossPromo" : "PromoIcon2") + " picture " +
                                 server().Url(PicturePath("crane_rush")) + ": ";
      if (isPanel) {
        CrossPromo* panel = MakePanel("/feed.xml");
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(panel->network);
        panel->showPelmoAds();
        EXPECT_EQ(Shown(*panel), "");
        EXPECT_FALSE(panel->imgPromo512->texture);
        EXPECT_EQ(Logged("no ads available"), 1);
      } else {
        PromoIcon2* icon = MakeIcon("/feed.xml");
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Shown(*icon), "");
        EXPECT_FALSE(icon->promoImage->texture);
      }
      EXPECT_EQ(LastLogContaining(prefix).rfind(prefix + row.line, 0), 0u)
          << LastLogContaining(prefix);
      TearDown();
    }
  }
}

// A body that is not a picture: the download says so once, nothing is shown.
TEST_F(FeedSafety, BodyThatIsNoPictureIsNotShown) {
  server().Put(PicturePath("crane_rush"), "this is no picture");
  server().Put("/feed.xml", Feed("<count id=\"3\"/>", {PromoGame(1, "crane_rush")}));
  CrossPromo* panel = MakePanel("/feed.xml");
  PromoIcon2* icon = MakeIcon("/feed.xml");
  ASSERT_TRUE(Settle());
  panel->showPelmoAds();
  EXPECT_EQ(Shown(*panel), "");
  EXPECT_EQ(Logged("no ads available"), 1);
  EXPECT_EQ(Shown(*icon), "");
}

}  // namespace
}  // namespace ws::test
