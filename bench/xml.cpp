// Reading a promotion feed: parse a 100-entry document, then for every entry read its
// id as a 16-bit number and its three texts, as the feed components do on each fetch.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/xml/ParseInt16.h"
#include "platform/xml/XmlDocument.h"

using namespace ws;

namespace {
std::string Feed(int games) {
  // The count element sits beside the games and also has an id, so a reader has to select by
  // element name to skip it.
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<games>\n  <count id=\"3\"/>\n";
  for (int i = 1; i <= games; ++i) {
    std::string n = std::to_string(i);
    xml += "  <game id=\"" + n + "\">\n    <promoText>Build the tallest crane, level " + n +
           "!</promoText>\n    <thumbURL>http://promo.example/thumbs/" + n +
           ".png</thumbURL>\n    <Link>https://store.example/details?id=com.example.game" + n +
           "</Link>\n  </game>\n";
  }
  return xml + "</games>\n";
}
}  // namespace

static void BM_XmlFeedParseAndRead(benchmark::State& state) {
  const std::string feed = Feed(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Parsing is inside the loop, so each pass pays for the whole document as well as the reads.
    XmlDocument doc = XmlDocument::Parse(feed);
    int sum = 0;
    size_t chars = 0;
    for (const XmlNode& game : doc.SelectNodes("games/game")) {
      // The ids run from 1, so for 100 games the sum comes to 5050.
      sum += ParseInt16(game.attribute("id").value_or("")).value;
      for (const char* child : {"promoText", "thumbURL", "Link"})
        chars += game.SelectSingleNode(child).innerText().size();
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
  }
  // The rate is in bytes of feed text, which stays comparable if the number of games changes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_XmlFeedParseAndRead)->Arg(100);

static void BM_ParseInt16(benchmark::State& state) {
  // A plain number, the 16-bit minimum between spaces, a plus sign, a value above the maximum of
  // 32767 and a trailing letter. The 5 in the item count below is the length of this list.
  const char* texts[] = {"3", "  -32768 ", "+12", "40000", "12a"};
  for (auto _ : state)
    for (const char* t : texts) benchmark::DoNotOptimize(ParseInt16(t).value);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 5));
}
BENCHMARK(BM_ParseInt16);
