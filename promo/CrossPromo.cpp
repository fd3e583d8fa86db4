#include "promo/CrossPromo.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "promo/PromoFeed.h"

namespace ws {

double CrossPromo::pickGame = 0;

CrossPromo::CrossPromo() {
  const std::string url = promo::DefaultFeedUrl("CrossPromo", promo::kPanelFeedPath);
  crossPromoXMLUrlIOS = crossPromoXMLUrlWeb = crossPromoXMLUrlAndroid = url;
}

void CrossPromo::Start() { BeginFetch(); }

// The entry point for requests from outside. ProcessGames restarts FetchFeed directly instead, so
// that ownGameRepeats_ carries over from one own-game pass to the next.
void CrossPromo::BeginFetch() {
  ownGameRepeats_ = 0;
  outOfGames_ = false;
  StartRoutine(FetchFeed());
}

void CrossPromo::requestPelmoAds() { BeginFetch(); }

CanvasGroup* CrossPromo::group() const { return GetComponent<CanvasGroup>(); }

// Runs at the start of each fetch, own-game restarts included. The parent canvas is looked up anew
// every time, the label and picture only while they are unset.
void CrossPromo::PrepareCanvas() {
  GameObject* parent = gameObject().parentObject();
  thisCanv = parent ? parent->GetComponent<Canvas>() : nullptr;
  if (!thisCanv && !warnedNoCanvas_) {
    warnedNoCanvas_ = true;
    Log::Error("CrossPromo " + gameObject().path() +
               ": the parent object has no Canvas; the panel cannot be drawn or raised");
  }
  if (!txtTitle)
    if (GameObject* go = GameObject::Find("_t8t_title")) txtTitle = go->GetComponent<Text>();
  if (!imgPromo512)
    if (GameObject* go = GameObject::Find("_promo512")) imgPromo512 = go->GetComponent<RawImage>();

  if (Canvas* own = thisCanv.get()) {
    // Every active canvas, this one included, so each fetch raises the panel by at
    // least one and leaves it above all others.
    for (Canvas* c : Canvas::All()) {
      if (c->IsDestroying() || !c->gameObject().activeInHierarchy()) continue;
      // With own order 2 and another canvas at 5: if the other comes first, own rises to 6 and
      // then, on meeting itself, to 7; if own comes first, it rises to 3 and then to 6.
      if (c->sortingOrder >= own->sortingOrder) own->sortingOrder = c->sortingOrder + 1;
    }
    // The panel is hidden twice over, by the disabled canvas and by alpha 0, so showPelmoAds has
    // to undo both.
    own->SetEnabled(false);
  }
  if (CanvasGroup* g = group()) g->alpha = 0;
}

Routine CrossPromo::FetchFeed() {
  PrepareCanvas();

  promo::FeedFetch feed("CrossPromo", crossPromoXMLUrlAndroid, crossPromoXMLUrlIOS,
                        crossPromoXMLUrlWeb);
  co_await feed;
  promo::FeedReading* reading = feed.Read("Pelmo Interstitial ERROR: ", countAds);
  // An own-game result also counts as success, so network says nothing about a picture;
  // showPelmoAds checks that separately.
  if (reading && ProcessGames(*reading)) network = true;
}

bool CrossPromo::ProcessGames(promo::FeedReading& feed) {
  // The picked entry is written through the three pointers. The callback starts setThumb by name,
  // so that string must match the one registered in Reflect.
  const promo::PickResult result = promo::ProcessPromotionGames(
      feed, feed.document().SelectNodes("games/game"), pickGame, countAds,
      {&promoText, &thumbURL, &link}, Application::bundleIdentifier(), "name matched intersitial",
      [this] { StartRoutine("setThumb"); });
  if (result == promo::PickResult::Failed) return false;
  if (promo::PassOverOwnGame(result, ownGameRepeats_, countAds)) {
    StartRoutine(FetchFeed());
  } else if (result == promo::PickResult::OwnGame) {
    // www may still hold an earlier game's picture; this flag keeps showPelmoAds from showing it.
    outOfGames_ = true;
    Log::Warning(
        "CrossPromo: every game in rotation is this game; no promotion until the "
        "next request");
  }
  return true;
}

Routine CrossPromo::setThumb() {
  // The routine keeps its own download: a second picked entry replaces `www` but lets
  // this download run to its end.
  auto picture = std::make_shared<Download>(thumbURL);
  // Stored before the wait, so a show request during the download finds it unfinished and is
  // refused. The headline changes at once, without waiting for the picture.
  www = picture;
  if (Text* title = txtTitle.get()) title->text = promoText;
  co_await *picture;
  if (!picture->error().empty())
    Log::Warning("CrossPromo picture " + picture->url() + ": " + picture->error());
}

void CrossPromo::showPelmoAds() {
  // Before the first successful feed this returns without logging; later refusals log "no ads
  // available".
  if (!network) return;
  // A picture that ended with an error, or that is not a picture, is never shown.
  std::shared_ptr<Texture> picture;
  if (www && www->isDone() && www->error().empty() && !outOfGames_) picture = www->texture();
  if (!picture) {
    Log::Info("no ads available");
    return;
  }
  if (Canvas* c = thisCanv.get()) c->SetEnabled(true);
  if (RawImage* image = imgPromo512.get()) image->texture = picture;
  if (CanvasGroup* g = group()) g->alpha = 1;
}

void CrossPromo::goPromoGame() {
  // The link must be opened first, because closing starts a fetch that can replace it with the
  // next game's.
  promo::OpenStoreLink("CrossPromo", link);
  closePromoGame();
}

// Canvas and group are each optional here; the next fetch starts even when neither exists.
void CrossPromo::closePromoGame() {
  if (CanvasGroup* g = group()) g->alpha = 0;
  if (Canvas* c = thisCanv.get()) c->SetEnabled(false);
  BeginFetch();
}

void CrossPromo::Reflect(TypeBuilder<CrossPromo>& t) {
  t.Field("promoText", &CrossPromo::promoText);
  t.Field("thumbURL", &CrossPromo::thumbURL);
  t.Field("link", &CrossPromo::link);
  t.Field("crossPromoXMLUrlIOS", &CrossPromo::crossPromoXMLUrlIOS);
  t.Field("crossPromoXMLUrlWeb", &CrossPromo::crossPromoXMLUrlWeb);
  t.Field("crossPromoXMLUrlAndroid", &CrossPromo::crossPromoXMLUrlAndroid);
  t.Field("countAds", &CrossPromo::countAds);
  t.Static("pickGame", &CrossPromo::pickGame);
  t.Field("id", &CrossPromo::id);
  t.Field("thisCanv", &CrossPromo::thisCanv);
  t.Field("txtTitle", &CrossPromo::txtTitle);
  t.Field("imgPromo512", &CrossPromo::imgPromo512);
  t.Field("network", &CrossPromo::network);
  t.Field("wasPaused", &CrossPromo::wasPaused);
  t.Op("requestPelmoAds", &CrossPromo::requestPelmoAds);
  t.Op("showPelmoAds", &CrossPromo::showPelmoAds);
  t.Op("goPromoGame", &CrossPromo::goPromoGame);
  t.Op("closePromoGame", &CrossPromo::closePromoGame);
  t.Op("FetchFeed", &CrossPromo::FetchFeed);
  t.Op("setThumb", &CrossPromo::setThumb);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::CrossPromo)
