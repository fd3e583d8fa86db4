// The promotion icon: a small tappable picture of one of the maker's other games, on
// its own (no ad facade). At Start it fetches the promotion feed, takes the next game
// of the rotation (shared by every icon of the process, separate from the panel's),
// downloads its picture and shows itself by making its canvas group opaque. A tap
// (goPromoGame) opens the game's store page and moves on to the next game.
//
// The icon is hidden (alpha 0) while it fetches; a hidden icon takes no taps, since a
// fully transparent canvas group lets the pointer through.
//
// Log lines: "Pelmo icon ERROR: " + error (feed download), "pelmo icon name matched"
// (the picked game is this one), "starting thumb setting : " + picture address.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace ws {

class CanvasGroup;
class RawImage;
namespace promo {
class FeedReading;
}

class PromoIcon2 : public Component {
 public:
  // ---- Feed ----
  std::string promoText;                // headline of the picked game (read, not shown)
  std::string thumbURL;                 // address of its picture
  std::string link;                     // its store page
  std::string crossPromoXMLUrlIOS;      // feed on iOS
  std::string crossPromoXMLUrlWeb;      // feed on desktop, editor and web
  std::string crossPromoXMLUrlAndroid;  // feed on Android
  int countAds = 3;                     // entries in rotation; the feed's count replaces it
  static double pickGame;               // entry picked last, for every icon; starts 0
  int id = 0;                           // not used

  // ---- Icon ----
  Ref<RawImage> promoImage;  // the picture (set in the scene)

  PromoIcon2();

  // Opens the picked game's store page and fetches the next game.
  void goPromoGame();

  static void Reflect(TypeBuilder<PromoIcon2>& t);

 private:
  void Start() override;

  void BeginFetch();
  Routine FetchFeed();
  Routine setThumb();
  bool ProcessGames(promo::FeedReading& feed);
  void SetAlpha(float alpha);

  int ownGameRepeats_ = 0;  // own-game entries met in a row by the current fetch chain
  // Counts pictures asked for; only the newest one may show, whatever order their
  // downloads end in (two entries with one id, or a tap while a picture still loads).
  uint32_t thumbGeneration_ = 0;
};

}  // namespace ws
