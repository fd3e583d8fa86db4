// One promotion fetch's reading, without the download: parse the feed, take the count
// and pick the next entry, as the panel and the icon do on every fetch. And the check
// every store link from a feed passes before it is opened.
#include <benchmark/benchmark.h>

#include <string>

#include "promo/PromoFeed.h"

using namespace ws;

namespace {
std::string Feed(int games) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<games>\n  <count id=\"" +
                    std::to_string(games) + "\"/>\n";
  for (int i = 1; i <= games; ++i) {
    const std::string n = std::to_string(i);
    xml +=
        "  <game id=\"" + n + "\">\n    <promoText>Crane Rush " + n +
        ": lift, swing and stack!</promoText>\n    <thumbURL>http://127.0.0.1:8642/pics/" + n +
        ".png</thumbURL>\n    <Link>https://play.google.com/store/apps/details?id=com.pelmo.game" +
        n + "</Link>\n  </game>\n";
  }
  return xml + "</games>\n";
}
}  // namespace

static void BM_PromoFeedFetchReading(benchmark::State& state) {
  const std::string feed = Feed(static_cast<int>(state.range(0)));
  double pickGame = 0;
  int countAds = 3;
  std::string promoText, thumbURL, link;
  int pictures = 0;
  for (auto _ : state) {
    promo::FeedReading reading("Bench", "http://127.0.0.1:8642/feed.xml");
    reading.Parse(feed);
    promo::ProcessGamesCount(reading, reading.document().SelectNodes("games/count"), countAds);
    promo::ProcessPromotionGames(reading, reading.document().SelectNodes("games/game"), pickGame,
                                 countAds, {&promoText, &thumbURL, &link}, "com.worksite.game",
                                 "own", [&] { ++pictures; });
  }
  benchmark::DoNotOptimize(pictures);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_PromoFeedFetchReading)->Arg(10)->Arg(100);

static void BM_PromoStoreLinkCheck(benchmark::State& state) {
  const char* links[] = {"https://play.google.com/store/apps/details?id=com.pelmo.cranerush",
                         "market://details?id=com.pelmo.cranerush", "file:///etc/passwd",
                         "https://play.google.com/store/apps/details?id=$(reboot)"};
  for (auto _ : state)
    for (const char* l : links) benchmark::DoNotOptimize(promo::IsSafeStoreLink(l));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 4));
}
BENCHMARK(BM_PromoStoreLinkCheck);
