// Where the three classes fetch from: the preset addresses on the configured host
// (the icon's doubled slash reaches the server as written) and the address per
// platform.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PromoTestEnv.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "promo/CrossPromo.h"
#include "promo/PelmoServerAds.h"
#include "promo/PromoIcon2.h"

namespace ws::test {
namespace {

// Both tests walk a table of rows, and each row builds its components, lets their fetches finish
// with Settle and then counts the requests that reached the test server. A row calls SetUp and
// TearDown itself so that nothing carries over from the row before. Since gtest also calls them
// around the test body, each pair must stand being run twice in a row.
class FeedUrls : public PromoTest {};

// The sample site at the preset paths: each class finds its feed and works with it.
TEST_F(FeedUrls, PresetAddressesReachTheSampleSite) {
  struct Row {
    const char* owner;
    std::string path;
    // Must run before check, which uses the pointer that make stores.
    std::function<std::string()> make;  // returns the preset address; the part works
    std::function<void()> check;
  };
  // The lambdas capture these by reference, so they have to outlive the table. Each is set only by
  // its own row's make and is not used after that row's TearDown.
  CrossPromo* panel = nullptr;
  PromoIcon2* icon = nullptr;
  PelmoServerAds* ads = nullptr;
  const Row rows[] = {
      {"CrossPromo", "/pelmostudioads/tz_android_interstitial.xml",
       [&] {
         panel = MakePanel("");
         return panel->crossPromoXMLUrlWeb;
       },
       [&] {
         panel->showPelmoAds();
         EXPECT_EQ(Shown(*panel), "crane_rush");
         EXPECT_EQ(panel->crossPromoXMLUrlAndroid, panel->crossPromoXMLUrlWeb);
         EXPECT_EQ(panel->crossPromoXMLUrlIOS, panel->crossPromoXMLUrlWeb);
       }},
      {"PromoIcon2", "//crosspromo/kv_android_icon.xml",
       [&] {
         icon = MakeIcon("");
         return icon->crossPromoXMLUrlWeb;
       },
       [&] { EXPECT_EQ(Shown(*icon), "road_roller"); }},
      {"PelmoServerAds", "/pelmostudioads/tz_ios_ads_settings.xml",
       [&] {
         ads = GameObject::Create("ServerAds")->AddComponent<PelmoServerAds>();
         return ads->crossPromoXMLUrlWeb;
       },
       [&] {
         EXPECT_TRUE(ads->adsEnabling);
         EXPECT_EQ(Logged("Bundle Identifier matched"), 1);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.owner);
    SetUp();
    // Compares the setting with the literal path first, so a changed setting is reported with the
    // name of its file.
    EXPECT_EQ(Settings::GetString(std::string("promo.") + row.owner + ".feedPath"), row.path)
        << "content/config/promo.json";
    EXPECT_EQ(row.make(), server().host() + row.path);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server().Requests(row.path), 1);
    row.check();
    TearDown();
  }
}

TEST_F(FeedUrls, EachPlatformReadsItsOwnAddress) {
  struct Row {
    const char* name;
    RuntimePlatform platform;
    const char* path;
  };
  const Row rows[] = {
      {"android", RuntimePlatform::Android, "/android.xml"},
      {"ios", RuntimePlatform::IPhonePlayer, "/ios.xml"},
      {"desktop", RuntimePlatform::Other, "/web.xml"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    // Set before the components exist, so that they see the row's platform from their first step.
    Application::SetPlatform(row.platform);
    CrossPromo* panel = MakePanel("/web.xml");
    // The addresses are replaced after creation but before Settle. The test therefore relies on
    // the address being read only when the fetch runs, not when the component is made.
    panel->crossPromoXMLUrlAndroid = server().Url("/android.xml");
    panel->crossPromoXMLUrlIOS = server().Url("/ios.xml");
    PromoIcon2* icon = MakeIcon("/web.xml");
    icon->crossPromoXMLUrlAndroid = server().Url("/android.xml");
    icon->crossPromoXMLUrlIOS = server().Url("/ios.xml");
    PelmoServerAds* ads = MakeServerAds("/web.xml", false);
    ads->crossPromoXMLUrlAndroid = server().Url("/android.xml");
    ads->crossPromoXMLUrlIOS = server().Url("/ios.xml");
    ASSERT_TRUE(Settle());
    for (const char* path : {"/android.xml", "/ios.xml", "/web.xml"}) {
      // Three requests are one from each class. In the ios row /ios.xml counts 3, while
      // /android.xml and /web.xml count 0.
      EXPECT_EQ(server().Requests(path), std::string(path) == row.path ? 3 : 0) << path;
    }
    TearDown();
  }
}

}  // namespace
}  // namespace ws::test
