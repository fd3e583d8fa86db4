// The cross-promotion panel: the game's own interstitial that advertises one of the
// maker's other games with its picture and headline, drawn above every canvas.
//
// From its Start on it prepares itself, hidden: it fetches the promotion feed, takes
// the next game of the rotation (shared by every panel of the process), starts the
// download of its picture and sets the headline. showPelmoAds shows it once the
// picture has arrived; the install button (goPromoGame) opens the game's store page,
// the close button (closePromoGame) hides it; both fetch the next game.
//
// The object is a child of a canvas object (its drawing layer) and carries a canvas
// group whose alpha shows and hides it. Headline and picture are found by the object
// names "_t8t_title" and "_promo512" when the scene does not set them.
//
// Log lines: "Pelmo Interstitial ERROR: " + error (feed download), "name matched
// intersitial" (the picked game is this one), "no ads available" (asked to show with
// no usable picture).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/net/Download.h"

namespace ws {

class Canvas;
class CanvasGroup;
class RawImage;
class Text;
namespace promo {
class FeedReading;
}

class CrossPromo : public Component {
 public:
  // ---- Feed ----
  std::string promoText;                // headline of the picked game
  std::string thumbURL;                 // address of its picture
  std::string link;                     // its store page
  std::string crossPromoXMLUrlIOS;      // feed on iOS
  std::string crossPromoXMLUrlWeb;      // feed on desktop, editor and web
  std::string crossPromoXMLUrlAndroid;  // feed on Android
  int countAds = 3;                     // entries in rotation; the feed's count replaces it
  static double pickGame;               // entry picked last, for every panel; starts 0
  int id = 0;                           // not used

  // ---- Panel ----
  std::shared_ptr<Download> www;  // picture of the current game; none before the first
  Ref<Canvas> thisCanv;           // canvas of the parent object, taken at each fetch
  Ref<Text> txtTitle;             // headline label (found by name when not set)
  Ref<RawImage> imgPromo512;      // picture (found by name when not set)
  bool network = false;           // ready: a feed has been parsed; never cleared
  bool wasPaused = false;         // not used

  CrossPromo();

  // Fetches the feed again (the test scene's request button).
  void requestPelmoAds();
  // Shows the panel when it is ready and its picture has arrived.
  void showPelmoAds();
  // Opens the picked game's store page, then closes.
  void goPromoGame();
  // Hides the panel and fetches the next game.
  void closePromoGame();

  // True while a feed in which every game in rotation is this one keeps the panel
  // without a game to show (until the next request, close or store visit).
  bool outOfGames() const { return outOfGames_; }

  static void Reflect(TypeBuilder<CrossPromo>& t);

 private:
  void Start() override;

  // A fetch asked for from outside the feed reading: it may run a full rotation again.
  void BeginFetch();
  Routine FetchFeed();
  Routine setThumb();
  void PrepareCanvas();
  bool ProcessGames(promo::FeedReading& feed);
  CanvasGroup* group() const;

  int ownGameRepeats_ = 0;  // own-game entries met in a row by the current fetch chain
  bool outOfGames_ = false;
  bool warnedNoCanvas_ = false;
};

}  // namespace ws
