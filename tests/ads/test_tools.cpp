// The maker's tools: the remote-file generator, and the test scene's driver of the
// facade.
#include "ads/JsonGenerator.h"
#include "ads/Sample.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonUtility.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/ads/AdsTest.h"

using namespace ws;
using N = AdNetwork;

namespace adstest {
namespace {

class Tools : public AdsTest {};

// The expected text fixes the order of the fields and writes networks as numbers:
// ADMOBINTERSTITIAL as 1, the house interstitial as 2, PELMOINTERSTITIAL as 3 and EMPTY as 0. The
// cast 12 passes through unchanged.
TEST_F(Tools, GeneratorWritesTheFileAsTheJsonUtilityDoes) {
  auto* gen = GameObject::Create("Generator")->AddComponent<JsonGenerator>();
  gen->GamesList.Adsequence = {
      Seq({N::ADMOBINTERSTITIAL, N::PELMOINTERSTITIAL}, N::ADMOBHOUSEINTERSTITIAL, N::EMPTY, true),
      Seq({static_cast<N>(12)})};
  gen->GamesList.Adsequence[0].count = 1;  // run state never goes into the file
  gen->GamesList.AllBundleIds = {"com.worksite.game", "com.other.game"};
  ASSERT_TRUE(gen->DataisPresent());
  gen->GenerateJson();
  const std::string expected =
      R"({"Adsequence":[{"adSequence":[1,3],"failOver":2,"failOver2":0,"skipFirst":true},)"
      R"({"adSequence":[12],"failOver":0,"failOver2":0,"skipFirst":false}],)"
      R"("AllBundleIds":["com.worksite.game","com.other.game"]})";
  EXPECT_EQ(gen->JsonString, expected);
  EXPECT_EQ(gen->FetchJson(), expected);

  // A round trip: reading the text back and writing it again must give the same characters, so a
  // field lost on reading would show.
  AllGamesData back;
  std::string error;
  ASSERT_TRUE(JsonUtility::FromJson(gen->JsonString, back, error)) << error;
  EXPECT_EQ(JsonUtility::ToJson(back), expected);
  EXPECT_TRUE(Lines().empty());
}

// Either half missing is enough to refuse. GenerateJson then leaves JsonString alone, and
// FetchJson returns "abc" instead of the stored text.
TEST_F(Tools, GeneratorWithoutDataLogsAndKeepsItsText) {
  struct Row {
    const char* name;
    bool ids, sequences;
  };
  const Row rows[] = {
      {"no bundle ids", false, true}, {"no sequences", true, false}, {"nothing", false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto* gen = GameObject::Create("Generator")->AddComponent<JsonGenerator>();
    if (r.ids) gen->GamesList.AllBundleIds = {"com.worksite.game"};
    if (r.sequences) gen->GamesList.Adsequence = {Seq({N::EMPTY})};
    gen->JsonString = "earlier text";
    ClearLog();
    EXPECT_FALSE(gen->DataisPresent());
    gen->GenerateJson();
    EXPECT_EQ(gen->JsonString, "earlier text");
    EXPECT_EQ(gen->FetchJson(), "abc");
    // The three calls above leave two lines in all, the second one ending in the failure to fetch.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"NO Data in the Inspector window",
                                        "NO Data in the Inspector window, Failed to Fetch"}));
  }
}

TEST_F(Tools, SampleDrivesTheFacadeAndAnalytics) {
  Clock::SetFixedDate(2018, 3, 3);
  PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) { s.adSequences = {Seq({N::EMPTY}), Seq({N::EMPTY})}; });
  GameObject* go = GameObject::Create("Sample");
  // Kept inactive while the fields are filled in, so that the component starts with text and
  // pnDone already set.
  go->SetActive(false);
  auto* sample = go->AddComponent<Sample>();
  GameObject* label = GameObject::Create("Label");
  label->AddComponent<RectTransform>();
  sample->text = label->AddComponent<Text>();
  GameObject* done = GameObject::Create("Done");
  done->SetActive(false);
  sample->pnDone = done;
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(analytics->events, (std::vector<std::string>{"Main Menu"}));
  EXPECT_EQ(analytics->gender, Gender::Male);
  EXPECT_EQ(analytics->birthYear, 1990);

  ClearLog();
  sample->ButtonClick();
  // The label shows the count from before the click, 0, while count and the level event already
  // stand at 1.
  EXPECT_EQ(sample->text->text, " Button Clicked 0");
  EXPECT_EQ(sample->count, 1);
  EXPECT_TRUE(done->activeSelf());
  EXPECT_EQ(analytics->events.back(), "Level : 1");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"0", "0", "EMPTY", "Network Shown Successfully"}));
  sample->resetDone();
  EXPECT_FALSE(done->activeSelf());

  ClearLog();
  sample->btnReward();
  EXPECT_EQ(Lines().front(), "rewarded video");
  EXPECT_EQ(sdk->adSequences[1].Count(), 0);
  // One line from btnReward itself and the four a played sequence logs, as after ButtonClick
  // above: 1 + 4 = 5.
  EXPECT_EQ(Lines().size(), 5u);  // then sequence 1 plays
}

}  // namespace
}  // namespace adstest
