// The remote ads setting: lets the maker switch ads off for this game from its server.
// A process-wide singleton that survives scene loads. At Start the registered instance
// fetches the ads-settings feed once, finds the entry whose bundleId contains the
// running game's package identifier and sets adsEnabling from its adsEnabled text:
// false exactly when it is "false".
//
// The pick counter here advances once per game element and stops at the count (no
// wrap-around), so on the first fetch of the process the element at position p is
// examined when its id equals min(p, count).
//
// Log lines: "Pelmo icon ERROR: " + error (feed download), "Bundle Identifier matched".
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace ws {

namespace promo {
class FeedReading;
}

class PelmoServerAds : public Component {
 public:
  // ---- Feed ----
  std::string promoText;                // bundleId of the entry examined last
  std::string adsValue;                 // adsEnabled text of this game's entry
  std::string crossPromoXMLUrlIOS;      // feed on iOS
  std::string crossPromoXMLUrlWeb;      // feed on desktop, editor and web
  std::string crossPromoXMLUrlAndroid;  // feed on Android
  int countAds = 3;                     // the feed's count replaces it
  static double pickGame;               // entry counter, for the whole process; starts 0
  int id = 0;                           // not used

  // The result: true when ads are on for this game. Keeps the scene value when the
  // feed gives no answer.
  bool adsEnabling = false;

  PelmoServerAds();

  // The registered instance; when none is, the first one found in the loaded scenes
  // (registered then and kept across scene loads). nullptr when there is none.
  static PelmoServerAds* Instance();

  static void Reflect(TypeBuilder<PelmoServerAds>& t);

 private:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  Routine FetchFeed();
  bool ProcessGames(promo::FeedReading& feed);

  static Ref<PelmoServerAds> _instance;
};

}  // namespace ws
