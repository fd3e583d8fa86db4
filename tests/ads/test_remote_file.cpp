// The start-up fetch of the remote sequence file from a real server on loopback: the
// file applies only on an exact bundle-identifier match, a server error or a body that
// is not the file keeps the scene's sequences, and start-up always goes on to
// initialize.
#include <chrono>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "tests/ads/AdsTest.h"
#include "tests/ads/FileServer.h"

using namespace ws;
using N = AdNetwork;

namespace adstest {
namespace {

constexpr const char* kFile =
    R"({"Adsequence":[{"adSequence":[4,2],"failOver":0,"failOver2":3,"skipFirst":false},)"
    R"({"adSequence":[3],"failOver":0,"failOver2":0,"skipFirst":true}],)"
    R"("AllBundleIds":["com.other.game","com.worksite.game"]})";

class RemoteFile : public AdsTest {
 protected:
  // Frames until the fetch has ended and initialize has run (the server answers in
  // real time), at most 5 s.
  static void AwaitInitialize(const PelmoSdk& sdk) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!sdk.initialized && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

TEST_F(RemoteFile, AppliesOnlyToAListedGameAndStartUpGoesOn) {
  struct Row {
    const char* name;
    int status;
    std::string body;
    const char* bundleId;
    bool overridden;
    std::string line;  // the one line the outcome logs, or "" for none
  };
  const std::string deep = std::string(30000, '[') + std::string(30000, ']');
  const Row rows[] = {
      {"matching bundle id", 200, kFile, "com.worksite.game", true, "Ad Sequence override from + "},
      {"nested 30,000 deep", 200, deep, "com.worksite.game", false, "Ad sequence file "},
      {"slot number beyond 32 bits", 200,
       R"({"Adsequence":[{"adSequence":[4294967297]}],"AllBundleIds":["com.worksite.game"]})",
       "com.worksite.game", false, "Ad sequence file "},
      {"other letter case", 200, kFile, "com.Worksite.game", false, ""},
      {"not listed", 200, kFile, "com.third.game", false, ""},
      {"server error", 500, "oops", "com.worksite.game", false,
       "Error in Fetching Json :  HTTP 500"},
      {"not JSON", 200, "<html>maintenance</html>", "com.worksite.game", false,
       "Ad sequence file "},
      {"JSON but not the file", 200,
       R"({"Adsequence": "none", "AllBundleIds": ["com.worksite.game"]})", "com.worksite.game",
       false, "Ad sequence file "},
  };
  FileServer server;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    server.Serve("/ads.json", r.status, r.body);
    Application::SetBundleIdentifier(r.bundleId);
    ClearLog();
    PelmoSdk* sdk = MakeSdk([&](PelmoSdk& s) {
      s.JsonAddress = server.Url("/ads.json");
      s.adSequences = {Seq({N::ADMOBINTERSTITIAL}), Seq({N::EMPTY})};
    });
    // Until the fetch has finished the scene's sequences are in force, nothing prepared.
    EXPECT_FALSE(sdk->initialized);
    EXPECT_TRUE(admob->interstitials.empty());
    AwaitInitialize(*sdk);
    ASSERT_TRUE(sdk->initialized);

    ASSERT_EQ(sdk->adSequences.size(), 2u);
    const std::vector<N> first =
        r.overridden ? std::vector<N>{N::ADMOBREWARDEDVIDEO, N::ADMOBHOUSEINTERSTITIAL}
                     : std::vector<N>{N::ADMOBINTERSTITIAL};
    EXPECT_EQ(sdk->adSequences[0].adSequence, first);
    // The networks prepared are those of the sequences in force after the fetch.
    EXPECT_EQ(admob->rewarded->loadCount, r.overridden ? 1 : 0);
    EXPECT_EQ(sdk->initAdmobHouseInterstitial, r.overridden);
    EXPECT_EQ(sdk->initAdmobInterstitial, !r.overridden);

    int outcomeLines = 0;
    for (const std::string& line : Lines())
      outcomeLines += line.starts_with("Ad Sequence override from + ") ||
                      line.starts_with("Error in Fetching Json :  ") ||
                      line.starts_with("Ad sequence file ");
    EXPECT_EQ(outcomeLines, r.line.empty() ? 0 : 1);
    if (r.overridden) {
      EXPECT_TRUE(Logged("Ad Sequence override from + " + server.Url("/ads.json")));
    }
    if (!r.line.empty() && !r.overridden) {
      bool found = false;
      for (const std::string& line : Lines()) found |= line.starts_with(r.line);
      EXPECT_TRUE(found) << r.line;
    }
    admob->interstitials.clear();
    admob->rewarded = std::make_shared<FakeRewardBasedVideoAd>();
    Drop(sdk);
  }
}

// A file that lists this game under a misspelt sequence key applies, and so leaves no
// sequences; one warning says why the game then shows no ads.
TEST_F(RemoteFile, AListingWithoutTheSequenceKeyAppliesAndSaysSo) {
  FileServer server;
  server.Serve("/ads.json", 200,
               R"({"AdSequence":[{"adSequence":[4]}],"AllBundleIds":["com.worksite.game"]})");
  Application::SetBundleIdentifier("com.worksite.game");
  ClearLog();
  PelmoSdk* sdk = MakeSdk([&](PelmoSdk& s) {
    s.JsonAddress = server.Url("/ads.json");
    s.adSequences = {Seq({N::ADMOBINTERSTITIAL})};
  });
  AwaitInitialize(*sdk);
  ASSERT_TRUE(sdk->initialized);
  EXPECT_TRUE(sdk->adSequences.empty());
  int warnings = 0;
  for (const std::string& line : Lines())
    warnings += line.find("has no \"Adsequence\" key") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(RemoteFile, AnOverriddenSequenceStartsFresh) {
  FileServer server;
  server.Serve(
      "/ads.json", 200,
      R"({"Adsequence":[{"count":1,"isFirst":false,"adSequence":[0,3],"failOver":0,)"
      R"("failOver2":0,"skipFirst":true}],"AllBundleIds":["com.worksite.game"],"extra":1})");
  PelmoSdk* sdk = MakeSdk([&](PelmoSdk& s) { s.JsonAddress = server.Url("/ads.json"); });
  AwaitInitialize(*sdk);
  ASSERT_EQ(sdk->adSequences.size(), 1u);
  EXPECT_EQ(sdk->adSequences[0].Count(), 0);  // run state is never read from the file
  EXPECT_TRUE(sdk->adSequences[0].isFirst);
  EXPECT_EQ(sdk->Gameslist.AllBundleIds, (std::vector<std::string>{"com.worksite.game"}));
}

TEST_F(RemoteFile, WithoutAnAddressTheNetworksArePreparedDuringTheWakeUp) {
  PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) { s.adSequences = {Seq({N::ADMOBINTERSTITIAL})}; });
  // No frame has run: no other object's Start can have come first.
  EXPECT_TRUE(sdk->initialized);
  EXPECT_EQ(admob->interstitials.size(), 1u);
}

}  // namespace
}  // namespace adstest
