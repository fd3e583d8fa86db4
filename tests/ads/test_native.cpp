// Native ads from the AdMob client through the facade's hand-over to presenters: one
// ad per presenter, texts cut to length, pictures into the image slots, the layout's
// objects registered with the ad, and the fresh request when a presenter is disabled.
#include "ads/AdmobNativeAdvancedLoader.h"
#include "platform/adlib/RecordedNativeAds.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/ads/AdsTest.h"

using namespace ws;

namespace adstest {
namespace {

// Ads travel from the fake loader's Simulate calls to the facade, which marks each kind as ready
// until a presenter takes it during a later frame. The tests therefore follow one pattern: build
// presenters, simulate a load, run frames, then read the presenter's UI components and the
// facade's ready flags. The fixture creates the facade first, because its start-up request is what
// produces the loader that the ads are simulated on. Presenters are built in code from real UI
// objects, with this helper making each node of their trees.
GameObject* Child(GameObject* parent, std::string_view name) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform().SetParent(&parent->transform(), false);
  go->AddComponent<RectTransform>();
  return go;
}

// A presenter with both layouts: two image slots each.
struct Presenter {
  // These pointers do not own anything; they point into the object tree that Make builds, so
  // copying a Presenter copies the references and not the layouts.
  AdmobNativeAdvancedLoader* loader = nullptr;
  GameObject* appRoot = nullptr;
  GameObject* contentRoot = nullptr;

  static Presenter Make(std::string_view name) {
    Presenter p;
    GameObject* go = Child(nullptr, name);
    // The object stays inactive while it is being wired, so that the loader does not become active
    // with its layout fields still empty. It is activated only after the last field is set.
    go->SetActive(false);
    auto* l = go->AddComponent<AdmobNativeAdvancedLoader>();
    p.appRoot = Child(go, "AppInstall");
    l->AppInstallParentGameObject = p.appRoot;
    l->AppInstallAdchoicesLogo = Child(p.appRoot, "AdChoices")->AddComponent<RawImage>();
    l->AppInstallIcon = Child(p.appRoot, "Icon")->AddComponent<RawImage>();
    for (const char* slot : {"Image0", "Image1"}) {
      GameObject* s = Child(p.appRoot, slot);
      s->AddComponent<Image>();
      // The slot lists hold the objects and not their Image components, so the checks have to
      // fetch the component from each slot.
      l->appInstallImages.push_back(s);
    }
    l->AppInstallHeadLineText = Child(p.appRoot, "Headline")->AddComponent<Text>();
    l->AppInstallBodyText = Child(p.appRoot, "Body")->AddComponent<Text>();
    l->AppInstallPrice = Child(p.appRoot, "Price")->AddComponent<Text>();
    l->AppInstallCallToAction = Child(p.appRoot, "Action")->AddComponent<Text>();
    l->AppInstallStore = Child(p.appRoot, "Store")->AddComponent<Text>();
    p.contentRoot = Child(go, "Content");
    l->ContentParentGameObject = p.contentRoot;
    l->ContentAdAdchoicesLogo = Child(p.contentRoot, "AdChoices")->AddComponent<RawImage>();
    for (const char* slot : {"Image0", "Image1"}) {
      GameObject* s = Child(p.contentRoot, slot);
      s->AddComponent<Image>();
      l->contentAdImages.push_back(s);
    }
    l->ContentAdHeadingText = Child(p.contentRoot, "Headline")->AddComponent<Text>();
    l->ContentAdAdvertiserText = Child(p.contentRoot, "Advertiser")->AddComponent<Text>();
    l->ContentAdBodyText = Child(p.contentRoot, "Body")->AddComponent<Text>();
    l->ContentAdCalltoActionText = Child(p.contentRoot, "Action")->AddComponent<Text>();
    go->SetActive(true);
    p.loader = l;
    return p;
  }
  // activeSelf reads the layout's own flag and ignores its parents, so this tells which layout was
  // switched on even when the presenter itself is disabled.
  bool showingAppInstall() const { return appRoot->activeSelf(); }
  bool showingContent() const { return contentRoot->activeSelf(); }
};

// The headline is left to the caller so that tests can place it on either side of the 25-character
// limit. The returned pointer also lets a test compare textures and read what was registered with
// the ad.
std::shared_ptr<admob::RecordedAppInstallAd> AppInstallAd(std::string headline) {
  auto ad = std::make_shared<admob::RecordedAppInstallAd>();
  ad->headline = std::move(headline);
  // One character over the body's limit of 90, so a presenter shows 90 letters followed by "...".
  ad->body = std::string(91, 'b');
  ad->price = "Free";
  ad->store = "Play";
  ad->callToAction = "Install";
  ad->icon = Texture::Create(8, 8);
  ad->adChoicesLogo = Texture::Create(2, 2);
  ad->images = {Texture::Create(4, 2)};  // one picture for two slots
  return ad;
}

std::shared_ptr<admob::RecordedContentAd> ContentAd() {
  auto ad = std::make_shared<admob::RecordedContentAd>();
  ad->headline = "Content headline";
  ad->body = "Body";
  // Longer than the advertiser limit of 15 characters, so it is shown as "A very long adv...".
  ad->advertiser = "A very long advertiser name";
  ad->callToAction = "Open";
  ad->adChoicesLogo = Texture::Create(2, 2);
  ad->images = {Texture::Create(6, 3), Texture::Create(3, 6)};
  return ad;
}

class NativeAds : public AdsTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since MakeSdk and the check below use what it prepares.
    AdsTest::SetUp();
    sdk = MakeSdk();  // Google Play: initialize requests a native ad
    // A failed ASSERT in SetUp keeps the test body from running, so loader() is not called on an
    // empty list.
    ASSERT_EQ(admob->loaders.size(), 1u);
  }
  // Returns the loader of the latest request, which changes once a further request has been made.
  FakeAdLoader& loader() { return *admob->loaders.back(); }
  PelmoSdk* sdk = nullptr;
};

// The limit counts the kept text only: a text of exactly n characters stays whole, and a longer
// one becomes n characters plus "...", so up to n + 3 are shown. In the last row the 15 kept
// characters take 17 bytes in UTF-8, as each of the two umlauts needs two; a cut by bytes would
// end too early and could split a letter.
TEST_F(NativeAds, TextsAreCutAfterTheirLength) {
  struct Row {
    std::string text;
    size_t n;
    std::string shown;
  };
  const Row rows[] = {
      {std::string(25, 'h'), 25, std::string(25, 'h')},
      {std::string(26, 'h'), 25, std::string(25, 'h') + "..."},
      {"", 15, ""},
      {"Käsekuchen-Bäckerei Ölmühle", 15, "Käsekuchen-Bäck..."},  // characters, not bytes
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(AdmobNativeAdvancedLoader::Shorten(r.text, r.n), r.shown);
  }
}

TEST_F(NativeAds, APresenterShowsAnAppInstallAd) {
  Presenter p = Presenter::Make("Panel");
  // A frame without an ad shows that both layouts stay hidden until there is something to fill
  // them.
  Frames(1);
  EXPECT_FALSE(p.showingAppInstall());
  EXPECT_FALSE(p.showingContent());

  auto ad = AppInstallAd(std::string(26, 'h'));
  loader().SimulateAppInstallAdLoaded(ad);
  // Cleared after the load event, so the lines checked below come from the hand-over.
  ClearLog();
  Frames(2);
  ASSERT_TRUE(p.showingAppInstall());
  EXPECT_FALSE(p.showingContent());
  AdmobNativeAdvancedLoader& l = *p.loader;
  EXPECT_TRUE(l.ShowStatus);
  EXPECT_EQ(l.AppInstallHeadLineText->text, std::string(25, 'h') + "...");
  EXPECT_EQ(l.AppInstallBodyText->text, std::string(90, 'b') + "...");
  EXPECT_EQ(l.AppInstallPrice->text, "Free");
  EXPECT_EQ(l.AppInstallStore->text, "Play");
  EXPECT_EQ(l.AppInstallCallToAction->text, "Install");
  EXPECT_EQ(l.AppInstallIcon->texture, ad->icon);
  EXPECT_EQ(l.AppInstallAdchoicesLogo->texture, ad->adChoicesLogo);
  Image* slot0 = l.appInstallImages[0]->GetComponent<Image>();
  ASSERT_TRUE(slot0->sprite);
  EXPECT_EQ(slot0->sprite->texture, ad->images[0]);
  // The sprite covers the whole 4 x 2 picture and turns around its centre; preserveAspect keeps
  // the picture from being stretched to the slot.
  EXPECT_EQ(slot0->sprite->rect, (Rect{0, 0, 4, 2}));
  EXPECT_EQ(slot0->sprite->pivot, Vector2(0.5f, 0.5f));
  EXPECT_TRUE(slot0->preserveAspect);
  EXPECT_FALSE(l.appInstallImages[1]->GetComponent<Image>()->sprite);  // no second picture
  EXPECT_TRUE(Logged("AppInstall Image [0] Width: 0 Height: 0  = getImage Width: 4  height: 2"));
  EXPECT_TRUE(Logged("registering appinstall"));
  EXPECT_TRUE(Logged("Registered appinstall"));
  EXPECT_EQ(ad->registered.PartOf(&l.AppInstallHeadLineText->gameObject()), "headline");
  EXPECT_EQ(ad->registered.PartOf(&l.AppInstallIcon->gameObject()), "icon");
  // Only the slot that received a picture is registered as an image; the second, empty slot is
  // left out.
  EXPECT_EQ(ad->registered.ObjectsOf("image"), std::vector<GameObject*>{&*l.appInstallImages[0]});
  // Taking the ad clears the ready flag, which keeps another presenter from showing the same ad.
  EXPECT_FALSE(sdk->NativeAppInstallAdReady);
}

TEST_F(NativeAds, AHeadlineOfExactly25CharactersIsShownWhole) {
  Presenter p = Presenter::Make("Panel");
  // The ad arrives before the presenter has had its first frame, and is still picked up in the
  // frames that follow.
  loader().SimulateAppInstallAdLoaded(AppInstallAd(std::string(25, 'h')));
  Frames(2);
  EXPECT_EQ(p.loader->AppInstallHeadLineText->text, std::string(25, 'h'));
}

TEST_F(NativeAds, OneAdGoesToOnePresenterAndEachPresenterTakesOneAd) {
  Presenter a = Presenter::Make("A");
  Presenter b = Presenter::Make("B");
  Frames(1);
  // An app-install and a content ad in the same frame.
  loader().SimulateAppInstallAdLoaded(AppInstallAd("Game"));
  loader().SimulateContentAdLoaded(ContentAd());
  Frames(2);
  // The test does not assume which presenter is served first. It finds the one that took the
  // app-install ad and expects the content ad at the other.
  const bool aTookAppInstall = a.showingAppInstall();
  Presenter& first = aTookAppInstall ? a : b;
  Presenter& second = aTookAppInstall ? b : a;
  EXPECT_TRUE(first.showingAppInstall());
  EXPECT_FALSE(first.showingContent());
  // The content ad stayed ready and went to the other presenter.
  EXPECT_TRUE(second.showingContent());
  EXPECT_FALSE(second.showingAppInstall());
  EXPECT_EQ(second.loader->ContentAdAdvertiserText->text, "A very long adv...");
  EXPECT_EQ(second.loader->ContentAdHeadingText->text, "Content headline");
  EXPECT_FALSE(sdk->NativeContentAdReady);

  // A later ad finds both presenters done.
  loader().SimulateAppInstallAdLoaded(AppInstallAd("Another"));
  // Both presenters have had their ad, so this one stays ready in the facade and the text "Game"
  // is not replaced.
  Frames(2);
  EXPECT_TRUE(sdk->NativeAppInstallAdReady);
  EXPECT_EQ(first.loader->AppInstallHeadLineText->text, "Game");
}

TEST_F(NativeAds, AFailureBeforeTheHandOverKeepsTheAd) {
  Presenter p = Presenter::Make("Panel");
  loader().SimulateAppInstallAdLoaded(AppInstallAd("Game"));
  loader().SimulateFailedToLoad("No fill");
  Frames(2);
  EXPECT_FALSE(sdk->NativeAppInstallAdReady);
  EXPECT_FALSE(p.showingAppInstall());
}

TEST_F(NativeAds, DisablingAPresenterRequestsOneAdTwoSecondsOfPlayLater) {
  Presenter p = Presenter::Make("Panel");
  Frames(1);
  Time::SetTimeScale(0);
  p.loader->gameObject().SetActive(false);
  Run(10);
  EXPECT_EQ(admob->loaders.size(), 1u);
  Time::SetTimeScale(1);
  Run(1.9f);
  EXPECT_EQ(admob->loaders.size(), 1u);
  Run(0.2f);
  EXPECT_EQ(admob->loaders.size(), 2u);
  Run(5);
  EXPECT_EQ(admob->loaders.size(), 2u);
}

// No presenter exists here, so the log holds only the facade's preparation of the two ads. Both
// are handled in one frame, the app-install ad before the content ad.
TEST_F(NativeAds, DevelopmentBuildsTimeTheHandOver) {
  Application::SetDevelopmentBuild(true);
  loader().SimulateAppInstallAdLoaded(AppInstallAd("Game"));
  loader().SimulateContentAdLoaded(ContentAd());
  ClearLog();
  Frames(1);
  std::vector<std::string> prefixes;
  for (const std::string& line : Lines()) {
    const size_t time = line.find(":   ");  // the time that follows varies
    // The cut keeps the colon and its three spaces, four characters in all, and drops the measured
    // time; lines without that mark are compared whole.
    prefixes.push_back(time == std::string::npos ? line : line.substr(0, time + 4));
  }
  EXPECT_EQ(
      prefixes,
      (std::vector<std::string>{
          "Geting Data From The AppInstallAd Started:   ", "Geting Data From The Ad Ended:   ",
          "All Data Fetched and Loaded, Ready To Transfer. AppInstall Ad",
          "Geting Data From The ContentAd Started:   ", "Geting Data From The ContentAd Ended:   ",
          "All Data Fetched and Loaded, Ready To Transfer. ContentAd"}));
}

}  // namespace
}  // namespace adstest
