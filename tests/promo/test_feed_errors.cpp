// Bad feeds and failed downloads: one line names the feed and the place, the reading
// stops at the failing read, and what was taken before it stays taken.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PromoTestEnv.h"
#include "promo/CrossPromo.h"
#include "promo/PelmoServerAds.h"
#include "promo/PromoIcon2.h"

namespace ws::test {
namespace {

class FeedErrors : public PromoTest {};

// Replaces every occurrence and goes on after the inserted text, so a replacement that contains
// the searched text is not matched again. The searched text must not be empty. Replacing "Link>"
// by "link>" changes the opening and the closing tag together, which keeps the feed well-formed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST_F(FeedErrors, PanelStopsAtTheFailingRead) {
  struct Row {
    const char* name;
    std::string feed;
    std::string line;  // the error line after "CrossPromo feed <address>: "
    // Stays 0 when the XML or a count element fails, even if an earlier count was good, and is 1
    // once the counts are read and a game element fails.
    double pickGame;
    // What the panel holds after the failure. An entry is read in the order promoText, thumbURL,
    // Link, so a missing Link leaves the first two filled.
    std::string promoText, thumbURL, link;
  };
  const std::string crane = FeedServer::kSampleHost + PicturePath("crane_rush");
  std::string deep;
  // Each tag is three characters, so 256 levels fill columns 1 to 768. The tag that goes too deep
  // starts at column 769 and its name at 770, the column in the expected line.
  for (int i = 0; i < 30000; ++i) deep += "<g>";
  for (int i = 0; i < 30000; ++i) deep += "</g>";
  // The text before the game element is 22 characters long, so its name starts at column 24. The
  // error gives that place, not that of the repeated a7 at the far end.
  std::string wide = "<games><count id=\"3\"/><game";
  for (int i = 0; i < 20000; ++i) wide += " a" + std::to_string(i) + "=\"1\"";
  wide += " a7=\"2\"/></games>";
  // Ids must fit a signed 16-bit number, -32768 to 32767, so 40000 and -32769 each lie outside.
  const Row rows[] = {
      {"nested 30,000 deep", deep,
       "not well-formed XML: line 1, column 770: elements nested deeper than 256 levels", 0, "", "",
       ""},
      {"a duplicate among 20,000 attributes", wide,
       "not well-formed XML: line 1, column 24: attribute 'a7' given twice in <game>", 0, "", "",
       ""},
      {"not well-formed", "<games><count id=\"3\"/><game id=\"1\"></games>",
       "not well-formed XML: line 1", 0, "", "", ""},
      {"count without id", Feed("<count/>", {PromoGame(1, "crane_rush")}),
       "count element 1: no id attribute", 0, "", "", ""},
      {"count not a number", Feed("<count id=\"3\"/><count id=\"three\"/>", {}),
       "count element 2: id 'three'", 0, "", "", ""},
      {"game without id before the picked one",
       Feed("<count id=\"3\"/>",
            {"<game><promoText>x</promoText></game>", PromoGame(1, "crane_rush")}),
       "game element 1: no id attribute", 1, "", "", ""},
      {"id beyond 16 bits",
       Feed("<count id=\"3\"/>", {Replace(PromoGame(1, "crane_rush"), "id=\"1\"", "id=\"40000\"")}),
       "game element 1: id '40000'", 1, "", "", ""},
      {"count beyond 16 bits", Feed("<count id=\"-32769\"/>", {PromoGame(1, "crane_rush")}),
       "count element 1: id '-32769'", 0, "", "", ""},
      {"picked entry without thumbURL",
       Feed("<count id=\"3\"/>",
            {"<game id=\"1\"><promoText>crane_rush</promoText><Link>x</Link></game>"}),
       "game element 1: no thumbURL element", 1, "crane_rush", "", ""},
      {"picked entry without Link",
       Feed("<count id=\"3\"/>", {Replace(PromoGame(1, "crane_rush"), "Link>", "link>")}),
       "game element 1: no Link element", 1, "crane_rush", crane, ""},
      // The first entry was taken before the second failed; a feed that fails is never
      // shown, so no picture is fetched for it.
      {"failure after a picked entry",
       Feed("<count id=\"3\"/>", {PromoGame(1, "crane_rush"), "<game id=\"x\"/>"}),
       "game element 2: id 'x'", 1, "crane_rush", crane, StoreLink("crane_rush")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    server().Put("/feed.xml", row.feed);
    CrossPromo* panel = MakePanel("/feed.xml");
    ASSERT_TRUE(Settle());
    const std::string prefix = "CrossPromo feed " + server().Url("/feed.xml") + ": ";
    EXPECT_EQ(LoggedContaining(prefix), 1);
    EXPECT_EQ(LastLogContaining(prefix).rfind(prefix + row.line, 0), 0u)
        << LastLogContaining(prefix);
    EXPECT_EQ(CrossPromo::pickGame, row.pickGame);
    EXPECT_EQ(panel->promoText, row.promoText);
    // Put rewrote the sample host in the stored feed, so the expected address needs the same
    // change.
    EXPECT_EQ(panel->thumbURL, Replace(row.thumbURL, FeedServer::kSampleHost, server().host()));
    EXPECT_EQ(panel->link, row.link);
    EXPECT_FALSE(panel->network) << "a bad feed never makes the panel ready";
    EXPECT_EQ(panel->www, nullptr);
    EXPECT_EQ(server().Requests(PicturePath("crane_rush")), 0);
    panel->showPelmoAds();
    EXPECT_EQ(Shown(*panel), "");
    EXPECT_EQ(Logged("no ads available"), 0) << "not ready: a show request says nothing";
    TearDown();
  }
}

TEST_F(FeedErrors, IconNamesItselfAndStaysHidden) {
  // 99999 is beyond 16 bits. The count before it was good, so the pick has already moved to 1 when
  // the game element fails.
  server().Put("/feed.xml", Feed("<count id=\"3\"/>", {"<game id=\"99999\"/>"}));
  PromoIcon2* icon = MakeIcon("/feed.xml");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LoggedContaining("PromoIcon2 feed " + server().Url("/feed.xml") +
                             ": game element 1: id '99999'"),
            1);
  EXPECT_EQ(Shown(*icon), "");
  EXPECT_EQ(PromoIcon2::pickGame, 1);
}

// A failed feed download logs the class's prefix with the error and uses nothing.
TEST_F(FeedErrors, DownloadErrorLogsThePrefixAndChangesNothing) {
  struct Row {
    const char* name;
    std::string line;
    // Captures the pointers below by reference, since the rows are built before any component
    // exists. It must run before TearDown destroys the component.
    std::function<bool()> untouched;  // reads the component made by the row
  };
  CrossPromo* panel = nullptr;
  PromoIcon2* icon = nullptr;
  PelmoServerAds* ads = nullptr;
  const Row rows[] = {
      {"panel", "Pelmo Interstitial ERROR: HTTP 404 Not Found",
       [&] { return !panel->network && panel->promoText.empty() && Shown(*panel).empty(); }},
      {"icon", "Pelmo icon ERROR: HTTP 404 Not Found",
       [&] { return icon->promoText.empty() && Shown(*icon).empty(); }},
      {"ads setting, scene value on", "Pelmo icon ERROR: HTTP 404 Not Found",
       [&] { return ads->adsEnabling && ads->promoText.empty(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    const std::string name = row.name;
    // Nothing is stored under this path, so the server answers 404.
    if (name == "panel") panel = MakePanel("/gone.xml");
    if (name == "icon") icon = MakeIcon("/gone.xml");
    // Starts with ads on, so a failed download that switched them off would show.
    if (name.starts_with("ads")) ads = MakeServerAds("/gone.xml", true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Logged(row.line), 1);
    EXPECT_TRUE(row.untouched());
    // SetUp set all three counters to 0, and a failed download must not advance the rotation.
    EXPECT_EQ(CrossPromo::pickGame + PromoIcon2::pickGame + PelmoServerAds::pickGame, 0);
    TearDown();
  }
}

}  // namespace
}  // namespace ws::test
