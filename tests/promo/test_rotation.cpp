// The promotion rotation as the player sees it: which game the panel and the icon show
// fetch after fetch, for the feed shapes the maker's server may send.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PromoTestEnv.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "promo/CrossPromo.h"
#include "promo/PromoIcon2.h"

namespace ws::test {
namespace {

using Games = std::vector<std::string>;

// One table of feeds drives both the panel test and the icon test, with the games expected after
// each fetch. Creating the component starts the first fetch, and closing the panel or tapping the
// icon starts the next, so Settle has to come before a result is read. The position in the
// rotation is the static pickGame of each class, which outlives the component. The rows therefore
// depend on SetUp putting it back, as each expects to begin with entry 1. The remaining tests
// check what is shared between components and what survives them.
struct RotationRow {
  const char* name;
  std::string feed;
  Games panel;  // game shown after each fetch ("" = nothing)
  Games icon;
  // Stays 0 unless the feed holds a link to this game.
  int ownGameLines = 0;  // own-game lines per class over all fetches
};

std::vector<RotationRow> RotationRows() {
  // Our identifier with a suffix: not equal to ours but containing it, which is enough for the
  // entry to count as this game.
  const std::string own =
      "https://play.google.com/store/apps/details?id=" + Application::bundleIdentifier() +
      ".deluxe";
  const std::string three = Feed(
      "<count id=\"3\"/>",
      {PromoGame(1, "crane_rush"), PromoGame(2, "harbour_builder"), PromoGame(3, "farm_loader")});
  // Entries are picked by their id, not by their place: the row with count -2 lists entry 2 first
  // and still shows entry 1. With counts 5 and \" 2 \" the later one holds despite its spaces,
  // giving 1, 2, 1. In the last row the second fetch picks 2, finds our own game, logs one line
  // and fetches again for 3, so three results take four picks.
  return {
      {"count 3 rotates 1, 2, 3, 1",
       three,
       {"crane_rush", "harbour_builder", "farm_loader", "crane_rush"},
       {"crane_rush", "harbour_builder", "farm_loader", "crane_rush"}},
      {"no count element keeps the preset 3",
       Feed("", {PromoGame(1, "crane_rush"), PromoGame(2, "harbour_builder"),
                 PromoGame(3, "farm_loader"), PromoGame(4, "road_roller")}),
       {"crane_rush", "harbour_builder", "farm_loader", "crane_rush"},
       {"crane_rush", "harbour_builder", "farm_loader", "crane_rush"}},
      {"the last count element wins",
       Feed("<count id=\"5\"/><count id=\" 2 \"/>",
            {PromoGame(1, "crane_rush"), PromoGame(2, "harbour_builder"),
             PromoGame(3, "farm_loader")}),
       {"crane_rush", "harbour_builder", "crane_rush"},
       {"crane_rush", "harbour_builder", "crane_rush"}},
      {"count 0 always shows entry 1",
       Feed("<count id=\"0\"/>", {PromoGame(1, "crane_rush"), PromoGame(2, "harbour_builder")}),
       {"crane_rush", "crane_rush", "crane_rush"},
       {"crane_rush", "crane_rush", "crane_rush"}},
      {"a negative count always shows entry 1",
       Feed("<count id=\"-2\"/>", {PromoGame(2, "harbour_builder"), PromoGame(1, "crane_rush")}),
       {"crane_rush", "crane_rush"},
       {"crane_rush", "crane_rush"}},
      // Nothing new is picked for entry 2: the icon stays hidden, the panel still has
      // the finished picture of the fetch before.
      {"no entry with the picked id",
       Feed("<count id=\"3\"/>", {PromoGame(1, "crane_rush"), PromoGame(3, "farm_loader")}),
       {"crane_rush", "crane_rush", "farm_loader", "crane_rush"},
       {"crane_rush", "", "farm_loader", "crane_rush"}},
      {"two entries with the picked id: the later one wins",
       Feed("<count id=\"2\"/>", {PromoGame(1, "crane_rush"), PromoGame(2, "farm_loader"),
                                  PromoGame(1, "harbour_builder")}),
       {"harbour_builder", "farm_loader", "harbour_builder"},
       {"harbour_builder", "farm_loader", "harbour_builder"}},
      {"own game by substring is passed over with a new fetch",
       Feed("<count id=\"3\"/>",
            {PromoGame(1, "crane_rush"), PromoGameWithLink(2, "harbour_builder", own),
             PromoGame(3, "farm_loader")}),
       {"crane_rush", "farm_loader", "crane_rush"},
       {"crane_rush", "farm_loader", "crane_rush"},
       1},
  };
}

class Rotation : public PromoTest {};

TEST_F(Rotation, PanelShowsTheNextGameAfterEachClose) {
  for (const RotationRow& row : RotationRows()) {
    SCOPED_TRACE(row.name);
    SetUp();
    server().Put("/feed.xml", row.feed);
    CrossPromo* panel = MakePanel("/feed.xml");
    ASSERT_NE(panel, nullptr);
    Games shown;
    for (size_t i = 0; i < row.panel.size(); ++i) {
      // The first fetch was started by creating the panel, so only later rounds close it.
      if (i > 0) panel->closePromoGame();
      ASSERT_TRUE(Settle());
      // A finished fetch alone must not open the panel; only showPelmoAds does.
      EXPECT_EQ(Shown(*panel), "") << "hidden while it prepares";
      panel->showPelmoAds();
      shown.push_back(Shown(*panel));
      if (!shown.back().empty()) {
        // With nothing shown there is no title to compare.
        EXPECT_EQ(panel->txtTitle->text, shown.back());
      }
    }
    EXPECT_EQ(shown, row.panel);
    EXPECT_EQ(Logged("name matched intersitial"), row.ownGameLines);
    // The icon's own log line must not come from a panel, which tells the two classes' messages
    // apart.
    EXPECT_EQ(Logged("pelmo icon name matched"), 0);
    TearDown();
  }
}

TEST_F(Rotation, IconShowsTheNextGameAfterEachTap) {
  for (const RotationRow& row : RotationRows()) {
    SCOPED_TRACE(row.name);
    SetUp();
    server().Put("/feed.xml", row.feed);
    PromoIcon2* icon = MakeIcon("/feed.xml");
    ASSERT_NE(icon, nullptr);
    Games shown;
    for (size_t i = 0; i < row.icon.size(); ++i) {
      if (i > 0) {
        icon->goPromoGame();
        // Checked before Settle, while the next fetch is still to come. Unlike the panel, the icon
        // then appears without a call to show it.
        EXPECT_EQ(Shown(*icon), "") << "hidden at once by the tap";
      }
      ASSERT_TRUE(Settle());
      shown.push_back(Shown(*icon));
      if (!shown.back().empty()) {
        // The log is kept for the whole row, so the line must occur as often as this game has been
        // shown so far. With count 3 the fourth fetch shows crane_rush again and expects 2 lines,
        // which means the picture is set anew each time.
        EXPECT_EQ(Logged("starting thumb setting : " + server().Url(PicturePath(shown.back()))),
                  std::count(shown.begin(), shown.end(), shown.back()));
      }
    }
    EXPECT_EQ(shown, row.icon);
    EXPECT_EQ(Logged("pelmo icon name matched"), row.ownGameLines);
    EXPECT_EQ(Logged("name matched intersitial"), 0);
    TearDown();
  }
}

// However often a feed repeats the picked id, one picture is fetched: the last one's.
TEST_F(Rotation, TwoEntriesWithThePickedIdDownloadOnlyTheLastPicture) {
  // Both entries carry id 1, the first pick of a new rotation.
  server().Put("/feed.xml", Feed("<count id=\"2\"/>",
                                 {PromoGame(1, "crane_rush"), PromoGame(1, "harbour_builder")}));
  CrossPromo* panel = MakePanel("/feed.xml");
  ASSERT_TRUE(Settle());
  // No request for the first picture means that the download waits until the whole feed has been
  // read.
  EXPECT_EQ(server().Requests(PicturePath("crane_rush")), 0);
  EXPECT_EQ(server().Requests(PicturePath("harbour_builder")), 1);
  EXPECT_EQ(panel->promoText, "harbour_builder");
  EXPECT_EQ(panel->link, StoreLink("harbour_builder"));
}

// Every fetch of any icon moves the icons' one counter; the panel counts apart.
TEST_F(Rotation, IconsShareTheirRotationAndThePanelKeepsItsOwn) {
  server().Put("/feed.xml", Feed("<count id=\"3\"/>",
                                 {PromoGame(1, "crane_rush"), PromoGame(2, "harbour_builder"),
                                  PromoGame(3, "farm_loader")}));
  PromoIcon2* first = MakeIcon("/feed.xml");
  // Lets the first icon take pick 1 before the second exists; otherwise the order of the two
  // fetches would decide which icon shows which game.
  ASSERT_TRUE(Settle());
  PromoIcon2* second = MakeIcon("/feed.xml");
  CrossPromo* panel = MakePanel("/feed.xml");
  ASSERT_TRUE(Settle());
  panel->showPelmoAds();
  EXPECT_EQ(Shown(*first), "crane_rush");
  EXPECT_EQ(Shown(*second), "harbour_builder");
  EXPECT_EQ(Shown(*panel), "crane_rush");
  // Two icon fetches have moved this counter to 2, while the panel's single fetch left its own at
  // 1.
  EXPECT_EQ(PromoIcon2::pickGame, 2);
  EXPECT_EQ(CrossPromo::pickGame, 1);

  // The tap moves the shared counter from 2 to 3, so this icon skips harbour_builder, which the
  // other icon took and goes on showing.
  first->goPromoGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Shown(*first), "farm_loader");
  EXPECT_EQ(Shown(*second), "harbour_builder");
  EXPECT_EQ(CrossPromo::pickGame, 1);
}

// A panel made again (its scene reloaded) goes on where the last one stopped.
TEST_F(Rotation, ANewPanelContinuesTheRotation) {
  server().Put("/feed.xml", Feed("<count id=\"3\"/>",
                                 {PromoGame(1, "crane_rush"), PromoGame(2, "harbour_builder")}));
  CrossPromo* first = MakePanel("/feed.xml");
  ASSERT_TRUE(Settle());
  // Removes the parent object and the panel with it; the static counter stays at 1.
  Destroy(first->gameObject().parentObject());
  CrossPromo* second = MakePanel("/feed.xml");
  ASSERT_TRUE(Settle());
  second->showPelmoAds();
  // The counter went from 1 to 2. A rotation that started over would show crane_rush.
  EXPECT_EQ(Shown(*second), "harbour_builder");
}

}  // namespace
}  // namespace ws::test
