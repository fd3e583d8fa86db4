// The XML reader and the promotion-feed reading on top of it: the counts, then the
// rotation's pick over the games, as the panel reads a downloaded feed.
#include "platform/xml/XmlDocument.h"
#include "promo/PromoFeed.h"
#include "tests/fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ws::fuzz::QuietLog();
  ws::promo::FeedReading feed("Fuzz", "http://127.0.0.1/feed.xml");
  if (!feed.Parse(ws::fuzz::AsText(data, size))) return 0;
  int countAds = 3;
  if (!ws::promo::ProcessGamesCount(feed, feed.document().SelectNodes("games/count"), countAds))
    return 0;
  double pick = 0;
  std::string text, thumb, link;
  int pictures = 0;
  for (int fetch = 0; fetch < 3; ++fetch)
    ws::promo::ProcessPromotionGames(feed, feed.document().SelectNodes("games/game"), pick,
                                     countAds, {&text, &thumb, &link}, "com.worksite.game",
                                     "own game", [&pictures] { ++pictures; });
  (void)ws::promo::IsSafeStoreLink(link);
  return 0;
}
