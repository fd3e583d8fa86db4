// The ad layer's per-event work: one request of a sequence through the facade's rules
// (position, skip, fail-over chain and their log lines), the start-up reading of a
// remote sequence file, and the one-off text cutting of a native ad's hand-over.
#include <benchmark/benchmark.h>

#include <string>

#include "ads/AdmobNativeAdvancedLoader.h"
#include "ads/AllGamesData.h"
#include "ads/SequencePlayer.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"

using namespace ws;

namespace {
// Answers like a facade whose AdMob interstitial has not loaded: slot 1 fails, the
// fail-over chain runs.
struct NothingLoaded : SlotShower {
  bool ShowSlot(AdNetwork n) override { return n != AdNetwork::ADMOBINTERSTITIAL; }
};
}  // namespace

static void BM_AdsSequenceRequest(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  AdSequence sequence;
  sequence.adSequence = {AdNetwork::ADMOBINTERSTITIAL, AdNetwork::PELMOINTERSTITIAL};
  sequence.failOver = AdNetwork::ADMOBHOUSEINTERSTITIAL;
  sequence.failOver2 = AdNetwork::PELMOINTERSTITIAL;
  sequence.skipFirst = false;
  NothingLoaded shower;
  int64_t requests = 0;
  for (auto _ : state) {
    PlaySequenceRequest(sequence, shower);
    if (++requests % 4096 == 0) {  // the log keeps every entry; keep memory flat
      state.PauseTiming();
      Log::ClearHistory();
      state.ResumeTiming();
    }
  }
  Log::ClearHistory();
  state.SetItemsProcessed(requests);
}
BENCHMARK(BM_AdsSequenceRequest);

static void BM_AdsRemoteFileRead(benchmark::State& state) {
  std::string file = R"({"Adsequence":[)";
  for (int i = 0; i < state.range(0); ++i)
    file += std::string(i ? "," : "") +
            R"({"adSequence":[1,3,7,5,2],"failOver":2,"failOver2":3,"skipFirst":true})";
  file += R"(],"AllBundleIds":["com.other.game","com.worksite.game","com.third.game"]})";
  for (auto _ : state) {
    AllGamesData data;
    std::string error;
    benchmark::DoNotOptimize(JsonUtility::FromJson(file, data, error));
    benchmark::DoNotOptimize(data.Adsequence.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_AdsRemoteFileRead)->Arg(2)->Arg(16);

static void BM_AdsNativeTextCut(benchmark::State& state) {
  const std::string body(300, 'b');
  const std::string headline = "Käsekuchen-Bäckerei Ölmühle und Söhne";
  for (auto _ : state) {
    benchmark::DoNotOptimize(AdmobNativeAdvancedLoader::Shorten(body, 90));
    benchmark::DoNotOptimize(AdmobNativeAdvancedLoader::Shorten(headline, 25));
  }
}
BENCHMARK(BM_AdsNativeTextCut);
