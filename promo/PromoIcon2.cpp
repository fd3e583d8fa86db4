/*
 * Runs the icon as a chain of routines. FetchFeed hides it, awaits the feed and passes it to
 * ProcessGames, which starts setThumb for another game's picture or a further FetchFeed when the
 * pick was this game. Start and a tap enter through BeginFetch, which begins a new chain. This
 * code sets alpha back to 1 only at the end of setThumb, so a failure on the way leaves the icon
 * hidden.
 */
#include "promo/PromoIcon2.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/Download.h"
#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "promo/PromoFeed.h"

namespace ws {

double PromoIcon2::pickGame = 0;

PromoIcon2::PromoIcon2() {
  const std::string url = promo::DefaultFeedUrl("PromoIcon2", promo::kIconFeedPath);
  crossPromoXMLUrlIOS = crossPromoXMLUrlWeb = crossPromoXMLUrlAndroid = url;
}

void PromoIcon2::Start() { BeginFetch(); }

void PromoIcon2::BeginFetch() {
  // Reset only here, not in FetchFeed, so that the count can grow across the fetches of one chain.
  ownGameRepeats_ = 0;
  ++thumbGeneration_;  // a picture still loading for the last game must not show
  StartRoutine(FetchFeed());
}

void PromoIcon2::SetAlpha(float alpha) {
  if (CanvasGroup* g = GetComponent<CanvasGroup>()) g->alpha = alpha;
}

Routine PromoIcon2::FetchFeed() {
  SetAlpha(0);

  promo::FeedFetch feed("PromoIcon2", crossPromoXMLUrlAndroid, crossPromoXMLUrlIOS,
                        crossPromoXMLUrlWeb);
  co_await feed;
  // The reading lives inside feed, which this routine keeps until ProcessGames has returned.
  if (promo::FeedReading* reading = feed.Read("Pelmo icon ERROR: ", countAds))
    ProcessGames(*reading);
}

bool PromoIcon2::ProcessGames(promo::FeedReading& feed) {
  const promo::PickResult result = promo::ProcessPromotionGames(
      feed, feed.document().SelectNodes("games/game"), pickGame, countAds,
      {&promoText, &thumbURL, &link}, Application::bundleIdentifier(), "pelmo icon name matched",
      [this] {
        Log::Info("starting thumb setting : " + thumbURL);
        // The same name is registered in Reflect; the two strings have to change together.
        StartRoutine("setThumb");
      });
  if (result == promo::PickResult::Failed) return false;
  if (promo::PassOverOwnGame(result, ownGameRepeats_, countAds)) {
    // Starts FetchFeed directly because BeginFetch would clear the repeat count. With countAds 3
    // this happens at most twice in a row before the warning below.
    StartRoutine(FetchFeed());
  } else if (result == promo::PickResult::OwnGame) {
    // Hidden until it is tapped or starts again.
    Log::Warning("PromoIcon2: every game in rotation is this game; the icon stays hidden");
  }
  return true;
}

Routine PromoIcon2::setThumb() {
  // At Start BeginFetch makes the counter 1 and the first picture takes 2. A tap makes it 3, so
  // that picture, resuming with 2, gives up.
  const uint32_t generation = ++thumbGeneration_;
  Download picture(thumbURL);
  co_await picture;
  // Tested before the error, so an outdated download ends without a log line.
  if (generation != thumbGeneration_) co_return;  // a newer picture was asked for
  // A download that ended with an error also reports full progress; its picture is
  // never shown.
  if (!picture.error().empty()) {
    Log::Warning("PromoIcon2 picture " + picture.url() + ": " + picture.error());
    co_return;
  }
  if (picture.progress() != 1) co_return;
  std::shared_ptr<Texture> texture = picture.texture();
  if (!texture) co_return;  // not a picture (the download logged it)
  if (RawImage* image = promoImage.get()) image->texture = texture;
  // Comes after the texture is set, so the icon does not reappear with the previous game's
  // picture.
  SetAlpha(1);
}

void PromoIcon2::goPromoGame() {
  // Opened before the new fetch, which will overwrite link. The result is ignored: a refused link
  // still moves on to the next game.
  promo::OpenStoreLink("PromoIcon2", link);
  BeginFetch();
}

void PromoIcon2::Reflect(TypeBuilder<PromoIcon2>& t) {
  t.Field("promoText", &PromoIcon2::promoText);
  t.Field("thumbURL", &PromoIcon2::thumbURL);
  t.Field("link", &PromoIcon2::link);
  t.Field("crossPromoXMLUrlIOS", &PromoIcon2::crossPromoXMLUrlIOS);
  t.Field("crossPromoXMLUrlWeb", &PromoIcon2::crossPromoXMLUrlWeb);
  t.Field("crossPromoXMLUrlAndroid", &PromoIcon2::crossPromoXMLUrlAndroid);
  t.Field("countAds", &PromoIcon2::countAds);
  t.Static("pickGame", &PromoIcon2::pickGame);
  t.Field("id", &PromoIcon2::id);
  t.Field("promoImage", &PromoIcon2::promoImage);
  t.Op("goPromoGame", &PromoIcon2::goPromoGame);
  t.Op("FetchFeed", &PromoIcon2::FetchFeed);
  t.Op("setThumb", &PromoIcon2::setThumb);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::PromoIcon2)
