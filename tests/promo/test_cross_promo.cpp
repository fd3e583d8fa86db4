// The cross-promotion panel from its template: drawn above every canvas, found parts,
// its buttons, and what a show request does at each moment of its preparation.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PromoTestEnv.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "promo/CrossPromo.h"

namespace ws::test {
namespace {

class Panel : public PromoTest {
 protected:
  // The count matches the ids 1 to 3, so successive fetches pick crane_rush, then harbour_builder.
  // SetUp clears the server, so a row must call this after it.
  void PutThreeGames() {
    server().Put("/feed.xml", Feed("<count id=\"3\"/>",
                                   {PromoGame(1, "crane_rush"), PromoGame(2, "harbour_builder"),
                                    PromoGame(3, "farm_loader")}));
  }
  static Canvas* MakeCanvas(const char* name, int order, bool active = true) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = order;
    go->SetActive(active);
    return go->GetComponent<Canvas>();
  }
  // Looks at direct children only. Gives null when no child has the name or the one found has no
  // Button.
  static Button* ButtonNamed(const CrossPromo& panel, const char* name) {
    for (int i = 0; i < panel.gameObject().childObjectCount(); ++i) {
      GameObject* child = panel.gameObject().childObject(i);
      if (child->name == name) return child->GetComponent<Button>();
    }
    return nullptr;
  }
};

TEST_F(Panel, TemplateFindsItsPartsByNameAndDrawsAboveEveryCanvas) {
  PutThreeGames();
  MakeCanvas("Hud", 5);
  MakeCanvas("Menu", 300);
  // Were inactive canvases counted, the panel would end above 5000 instead of at 302.
  MakeCanvas("Hidden", 5000, /*active=*/false);
  CrossPromo* panel = MakePanel("/feed.xml");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Settle());

  ASSERT_TRUE(panel->txtTitle);
  ASSERT_TRUE(panel->imgPromo512);
  EXPECT_EQ(panel->txtTitle->gameObject().name, "_t8t_title");
  EXPECT_EQ(panel->imgPromo512->gameObject().name, "_promo512");
  EXPECT_EQ(panel->imgPromo512->gameObject().parentObject(), &panel->gameObject());
  ASSERT_TRUE(panel->thisCanv);
  EXPECT_EQ(&panel->thisCanv->gameObject(), panel->gameObject().parentObject());
  // Above the active canvases (the inactive one does not count): past "Menu" to 301,
  // then past itself, which it meets last, to 302.
  EXPECT_EQ(panel->thisCanv->sortingOrder, 302);
  // Prepared but not yet drawn: the canvas stays off until a show request.
  EXPECT_FALSE(panel->thisCanv->enabled());

  panel->showPelmoAds();
  EXPECT_EQ(Shown(*panel), "crane_rush");
  EXPECT_EQ(panel->txtTitle->text, "crane_rush");
  // Closing hides the panel at once and starts the next fetch, which explains the step from 302 to
  // 303 below.
  panel->closePromoGame();
  EXPECT_EQ(Shown(*panel), "");
  EXPECT_EQ(panel->thisCanv->sortingOrder, 303) << "each fetch raises it past itself";
}

TEST_F(Panel, ButtonsOpenTheStoreOrCloseAndFetchTheNextGame) {
  struct Row {
    const char* button;
    std::vector<std::string> opened;
  };
  const Row rows[] = {
      {"Install", {StoreLink("crane_rush")}},
      {"Close", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button);
    // Puts the rotation back to the start, so each row begins with crane_rush whatever the row
    // before it fetched.
    SetUp();
    PutThreeGames();
    CrossPromo* panel = MakePanel("/feed.xml");
    ASSERT_TRUE(Settle());
    panel->showPelmoAds();
    ASSERT_EQ(Shown(*panel), "crane_rush");
    Button* button = ButtonNamed(*panel, row.button);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Click());
    // No frame runs between the click and this check, so the button itself must hide the panel.
    EXPECT_EQ(Shown(*panel), "");
    // Compares the whole list: Install opens exactly one link and Close opens none.
    EXPECT_EQ(Application::openedUrls(), row.opened);
    ASSERT_TRUE(Settle());
    panel->showPelmoAds();
    EXPECT_EQ(Shown(*panel), "harbour_builder");
    TearDown();
  }
}

// What a show request finds while the panel prepares. Each row sets the panel up to
// the moment of the request; rows with a held path then let it go and ask again.
TEST_F(Panel, ShowRequestAtEachMomentOfThePreparation) {
  struct Row {
    const char* name;
    // Receives the panel pointer by reference because each row creates the panel at its own point
    // among the holds. A failed ASSERT inside leaves only the lambda, so the loop checks the
    // pointer again.
    std::function<void(Panel&, CrossPromo*&)> arrange;
    std::string shown;
    // One line when the feed has been read but its picture is not there. None when the panel is
    // not ready yet, or when it can show a game.
    int noAdsLines;
    std::string held;        // released after the first request
    std::string shownAfter;  // then shown by a second request
  };
  const std::string feed = "/feed.xml";
  const Row rows[] = {
      {"before the first parse",
       [&](Panel& t, CrossPromo*& p) {
         // Held before the panel exists, so its first request is sure to be caught. The server
         // counts a request before blocking it, which makes a count of 1 mean that the download is
         // under way.
         t.server().Hold(feed);
         p = MakePanel(feed);
         ASSERT_TRUE(RunUntil([&] { return t.server().Requests(feed) == 1; }));
       },
       "", 0, feed, "crane_rush"},
      {"first picture still downloading",
       [&](Panel& t, CrossPromo*& p) {
         t.server().Hold(PicturePath("crane_rush"));
         p = MakePanel(feed);
         ASSERT_TRUE(RunUntil([&] { return t.server().Requests(PicturePath("crane_rush")) == 1; }));
       },
       "", 1, PicturePath("crane_rush"), "crane_rush"},
      {"a new fetch after a close still downloading the feed",
       [&](Panel& t, CrossPromo*& p) {
         p = MakePanel(feed);
         ASSERT_TRUE(Settle());
         // Held only after the first fetch has finished, so the second request is the one that
         // waits. The new feed is still unread, and the panel can show crane_rush again with its
         // own headline.
         t.server().Hold(feed);
         p->closePromoGame();
         ASSERT_TRUE(RunUntil([&] { return t.server().Requests(feed) == 2; }));
       },
       "crane_rush", 0, feed, "harbour_builder"},
      {"the next game's picture started after a close",
       [&](Panel& t, CrossPromo*& p) {
         p = MakePanel(feed);
         ASSERT_TRUE(Settle());
         // Here the feed gets through and only the picture waits. The panel has moved on to
         // harbour_builder, so crane_rush is no longer shown and the request logs its line.
         t.server().Hold(PicturePath("harbour_builder"));
         p->closePromoGame();
         ASSERT_TRUE(
             RunUntil([&] { return t.server().Requests(PicturePath("harbour_builder")) == 1; }));
       },
       "", 1, PicturePath("harbour_builder"), "harbour_builder"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    PutThreeGames();
    CrossPromo* panel = nullptr;
    row.arrange(*this, panel);
    ASSERT_NE(panel, nullptr);
    panel->showPelmoAds();
    EXPECT_EQ(Shown(*panel), row.shown);
    if (!row.shown.empty()) {
      EXPECT_EQ(panel->txtTitle->text, row.shown) << "the headline goes with its picture";
    }
    // Checked before the release, so it covers the first request alone; SetUp emptied the log.
    EXPECT_EQ(Logged("no ads available"), row.noAdsLines);

    server().Release(row.held);
    ASSERT_TRUE(Settle());
    // With the held answer delivered, the same panel must show the game it was preparing.
    panel->showPelmoAds();
    EXPECT_EQ(Shown(*panel), row.shownAfter);
    TearDown();
  }
}

}  // namespace
}  // namespace ws::test
