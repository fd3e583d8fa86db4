/*
 * Decides from a settings feed whether ads are on for the running game. Awake or Instance,
 * whichever runs first, registers one object in _instance and keeps it across scene loads, and
 * Start lets only that object fetch. FetchFeed hands the reading to ProcessGames, which walks the
 * entries with the process-wide pickGame counter and sets adsEnabling.
 */
#include "promo/PelmoServerAds.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "promo/PromoFeed.h"

namespace ws {

double PelmoServerAds::pickGame = 0;
Ref<PelmoServerAds> PelmoServerAds::_instance;

PelmoServerAds::PelmoServerAds() {
  const std::string url = promo::DefaultFeedUrl("PelmoServerAds", promo::kAdsSettingFeedPath);
  crossPromoXMLUrlIOS = crossPromoXMLUrlWeb = crossPromoXMLUrlAndroid = url;
}

PelmoServerAds* PelmoServerAds::Instance() {
  if (!_instance) {
    for (Scene* scene : SceneManager::LoadedScenes()) {
      for (GameObject* root : scene->GetRootGameObjects()) {
        if (PelmoServerAds* found = root->GetComponentInChildren<PelmoServerAds>()) {
          // Serves callers that come before the object's own Awake. That Awake then finds itself
          // registered and neither registers again nor destroys itself.
          _instance = found;
          DontDestroyOnLoad(&found->gameObject());
          return found;
        }
      }
    }
  }
  return _instance.get();
}

void PelmoServerAds::Awake() {
  if (!_instance) {
    _instance = this;
    DontDestroyOnLoad(&gameObject());
  } else if (_instance.get() != this) {
    // Destroys the whole game object of a second copy, not just this component.
    Destroy(&gameObject());
  }
}

void PelmoServerAds::Start() {
  // A later copy has asked for its own destruction at wake-up; it fetches nothing.
  if (_instance.get() != this) return;
  StartRoutine(FetchFeed());
}

void PelmoServerAds::OnDestroy() {
  // Without the test, a destroyed duplicate would unregister the instance still in use.
  if (_instance.get() == this) _instance.reset();
}

Routine PelmoServerAds::FetchFeed() {
  promo::FeedFetch feed("PelmoServerAds", crossPromoXMLUrlAndroid, crossPromoXMLUrlIOS,
                        crossPromoXMLUrlWeb);
  co_await feed;
  if (promo::FeedReading* reading = feed.Read("Pelmo icon ERROR: ", countAds))
    ProcessGames(*reading);
}

// Returns false as soon as a needed value cannot be read; whatever earlier entries set stays in
// place.
bool PelmoServerAds::ProcessGames(promo::FeedReading& feed) {
  const std::string own = Application::bundleIdentifier();
  int position = 0;
  for (const XmlNode& game : feed.document().SelectNodes("games/game")) {
    ++position;
    // Once per element, and no further than the count.
    if (pickGame < countAds) pickGame += 1;
    const std::optional<int16_t> entry = feed.Id(game, "game", position);
    if (!entry) return false;
    // With count 3 and the counter at 0, ids 1, 2, 3, 3 meet 1, 2, 3, 3 and are all examined; ids
    // 2, 1, 3 meet 1, 2, 3 and only the last is.
    if (*entry != pickGame) continue;

    std::optional<std::string> bundle = feed.Child(game, "bundleId", position);
    if (!bundle) return false;
    promoText = std::move(*bundle);
    // Containment is enough: a package "a.b" also matches an entry "a.b.c". The first match ends
    // the walk.
    if (promoText.find(own) != std::string::npos) {
      Log::Info("Bundle Identifier matched");
      std::optional<std::string> ads = feed.Child(game, "adsEnabled", position);
      if (!ads) return false;
      adsValue = std::move(*ads);
      adsEnabling = adsValue != "false";  // "False" or " false" leave ads on
      return true;
    }
    // Another game's entry turns ads on for now; the walk goes on, and a later match can still
    // turn them off. If no entry is examined, adsEnabling keeps its value.
    adsEnabling = true;
  }
  return true;
}

void PelmoServerAds::Reflect(TypeBuilder<PelmoServerAds>& t) {
  t.Field("promoText", &PelmoServerAds::promoText);
  t.Field("adsValue", &PelmoServerAds::adsValue);
  t.Field("crossPromoXMLUrlIOS", &PelmoServerAds::crossPromoXMLUrlIOS);
  t.Field("crossPromoXMLUrlWeb", &PelmoServerAds::crossPromoXMLUrlWeb);
  t.Field("crossPromoXMLUrlAndroid", &PelmoServerAds::crossPromoXMLUrlAndroid);
  t.Field("countAds", &PelmoServerAds::countAds);
  t.Static("pickGame", &PelmoServerAds::pickGame);
  t.Field("id", &PelmoServerAds::id);
  // Registered so that a scene can supply the value that holds until the feed answers.
  t.Field("adsEnabling", &PelmoServerAds::adsEnabling);
  t.Op("FetchFeed", &PelmoServerAds::FetchFeed);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::PelmoServerAds)
