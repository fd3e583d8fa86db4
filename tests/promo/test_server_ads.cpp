// The remote ads setting: which entry of the ads-settings feed decides, what the text
// must be to switch ads off, and the process-wide singleton.
#include <gtest/gtest.h>

#include <string>

#include "PromoTestEnv.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "promo/PelmoServerAds.h"

namespace ws::test {
namespace {

// The tests put an ads feed on the test server, create the component, wait with Settle and then
// read its flag, its static counter and the log. Entries are read in order: the counter goes up by
// one per entry until it reaches the count, and an entry is examined only if its id equals the
// counter at that moment. The first examined entry that is ours ends the reading. The last two
// tests turn to the registered instance, which is kept across scenes and must stay the only one.
class ServerAds : public PromoTest {};

// Asks for the instance while its own object wakes, before PelmoServerAds has.
class EarlyCaller : public Component {
 public:
  // Static so that the test can read it without holding the component; it keeps its value until
  // the test clears it.
  static PelmoServerAds* seen;
  static void Reflect(TypeBuilder<EarlyCaller>&) {}
  void Awake() override { seen = PelmoServerAds::Instance(); }
};
PelmoServerAds* EarlyCaller::seen = nullptr;

// The texts go in unchanged, so a row can send \" false\" with its space or \"False\" with its
// capital.
std::string AdsGame(int id, const std::string& bundle, const std::string& enabled) {
  return "<game id=\"" + std::to_string(id) + "\"><bundleId>" + bundle + "</bundleId><adsEnabled>" +
         enabled + "</adsEnabled></game>";
}

TEST_F(ServerAds, TheFirstExaminedEntryOfThisGameDecides) {
  const std::string me = Application::bundleIdentifier();
  const std::string other = "com.pelmo.cranerush";
  struct Row {
    const char* name;
    std::string feed;
    // Rows in which the feed switches ads off start from true, so that the change can be seen.
    bool sceneValue;
    bool adsEnabling;
    double pickGame;
    int matched;        // "Bundle Identifier matched" lines
    std::string error;  // after "PelmoServerAds feed <address>: ", "" for none
  };
  // In the first row the counter is 1 at id 1, which is another game, then 2 at id 2, which is
  // ours and says false: ads off, counter 2, one match. With count 2 and ids 1, 2, 2 it runs 1, 2,
  // 2, so the third entry is still examined. Ids 5 and 6 never meet the counter, which still ends
  // at 2. Examined entries without a match set the flag to true, even from false. An entry with no
  // id leaves the counter at 1, as it moves before the id is read.
  const Row rows[] = {
      {"match with false switches ads off",
       Feed("<count id=\"3\"/>", {AdsGame(1, other, "true"), AdsGame(2, me, "false")}), true, false,
       2, 1, ""},
      {"False leaves ads on", Feed("<count id=\"3\"/>", {AdsGame(1, me, "False")}), false, true, 1,
       1, ""},
      {"leading space leaves ads on", Feed("<count id=\"3\"/>", {AdsGame(1, me, " false")}), false,
       true, 1, 1, ""},
      {"a longer identifier containing ours matches",
       Feed("<count id=\"3\"/>", {AdsGame(1, me + ".pro", "false")}), true, false, 1, 1, ""},
      {"no entry of ours, entries examined: on",
       Feed("<count id=\"3\"/>", {AdsGame(1, other, "false"), AdsGame(2, other, "false")}), false,
       true, 2, 0, ""},
      {"nothing examined keeps the scene value",
       Feed("<count id=\"3\"/>", {AdsGame(5, me, "false"), AdsGame(6, me, "false")}), true, true, 2,
       0, ""},
      {"count 0 examines only id 0",
       Feed("<count id=\"0\"/>", {AdsGame(1, me, "true"), AdsGame(0, me, "false")}), true, false, 0,
       1, ""},
      {"the counter stops at the count",
       Feed("<count id=\"2\"/>",
            {AdsGame(1, other, "true"), AdsGame(2, other, "true"), AdsGame(2, me, "false")}),
       true, false, 2, 1, ""},
      {"an id past the count is never examined",
       Feed("<count id=\"2\"/>",
            {AdsGame(1, other, "true"), AdsGame(2, other, "true"), AdsGame(3, me, "false")}),
       true, true, 2, 0, ""},
      {"the first entry of ours stops the reading",
       Feed("<count id=\"1\"/>", {AdsGame(1, me, "false"), AdsGame(1, me, "true")}), true, false, 1,
       1, ""},
      {"an unexamined entry needs no children",
       Feed("<count id=\"3\"/>", {"<game id=\"7\"/>", AdsGame(2, me, "false")}), true, false, 2, 1,
       ""},
      {"examined entry without bundleId",
       Feed("<count id=\"3\"/>", {"<game id=\"1\"><adsEnabled>false</adsEnabled></game>"}), false,
       false, 1, 0, "game element 1: no bundleId element"},
      {"our entry without adsEnabled",
       Feed("<count id=\"3\"/>", {"<game id=\"1\"><bundleId>" + me + "</bundleId></game>"}), true,
       true, 1, 1, "game element 1: no adsEnabled element"},
      {"game without id", Feed("<count id=\"3\"/>", {"<game/>", AdsGame(2, me, "false")}), true,
       true, 1, 0, "game element 1: no id attribute"},
      {"not well-formed", "<games><game id=\"1\">", true, true, 0, 0, "not well-formed XML"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    server().Put("/ads.xml", row.feed);
    PelmoServerAds* ads = MakeServerAds("/ads.xml", row.sceneValue);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ads->adsEnabling, row.adsEnabling);
    // The malformed feed expects 0, so the static counter must be back at 0 when a row begins.
    EXPECT_EQ(PelmoServerAds::pickGame, row.pickGame);
    EXPECT_EQ(Logged("Bundle Identifier matched"), row.matched);
    const std::string prefix = "PelmoServerAds feed " + server().Url("/ads.xml") + ": ";
    if (row.error.empty()) {
      // A row without an error allows no line with this prefix at all; the last such line is
      // printed if one turns up.
      EXPECT_EQ(LoggedContaining(prefix), 0) << LastLogContaining(prefix);
    } else {
      EXPECT_EQ(LoggedContaining(prefix + row.error), 1) << LastLogContaining(prefix);
    }
    TearDown();
  }
}

TEST_F(ServerAds, ASecondCopyDestroysItselfAndChangesNothing) {
  const std::string me = Application::bundleIdentifier();
  server().Put("/ads.xml", Feed("<count id=\"3\"/>", {AdsGame(1, me, "false")}));
  PelmoServerAds* first = MakeServerAds("/ads.xml", true);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(PelmoServerAds::Instance(), first);
  EXPECT_EQ(first->gameObject().scene(), &SceneManager::DontDestroyOnLoadScene());
  EXPECT_FALSE(first->adsEnabling);

  // Built to show up if it were read: the counter stands at 1, so the next step would examine id 2
  // and switch ads back on.
  server().Put("/other.xml", Feed("<count id=\"3\"/>", {AdsGame(2, me, "true")}));
  // A Ref instead of a plain pointer, because the component is gone after Settle and the Ref then
  // tests as false.
  Ref<PelmoServerAds> second = MakeServerAds("/other.xml", true);
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(second) << "its object is destroyed";
  EXPECT_EQ(PelmoServerAds::Instance(), first);
  EXPECT_FALSE(first->adsEnabling);
  EXPECT_EQ(PelmoServerAds::pickGame, 1);
  EXPECT_EQ(server().Requests("/other.xml"), 0);
  EXPECT_EQ(server().Requests("/ads.xml"), 1) << "one fetch per process";
}

TEST_F(ServerAds, InstanceIsFoundInTheSceneWhenNoneIsRegistered) {
  EXPECT_EQ(PelmoServerAds::Instance(), nullptr);
  GameObject* go = GameObject::Create("ServerAds");
  // Made inactive first so that adding the components does not wake them yet.
  go->SetActive(false);
  // Added before PelmoServerAds so that it wakes first and asks while nothing is registered.
  go->AddComponent<EarlyCaller>();
  PelmoServerAds* ads = go->AddComponent<PelmoServerAds>();
  EXPECT_EQ(PelmoServerAds::Instance(), nullptr) << "inactive objects are not searched";
  EarlyCaller::seen = nullptr;
  go->SetActive(true);
  EXPECT_EQ(EarlyCaller::seen, ads) << "found before it registered itself";
  EXPECT_EQ(PelmoServerAds::Instance(), ads);
  // The early call already registered this component. Its own Awake must recognise itself there
  // and not take itself for a second copy.
  EXPECT_FALSE(ads->IsDestroying()) << "its own wake-up finds itself registered";
  EXPECT_EQ(go->scene(), &SceneManager::DontDestroyOnLoadScene());
}

}  // namespace
}  // namespace ws::test

// Stands outside the namespaces and so needs the qualified name; the unnamed namespace inside
// ws::test does not get in the way within the same source file.
WORKSITE_COMPONENT(ws::test::EarlyCaller)
