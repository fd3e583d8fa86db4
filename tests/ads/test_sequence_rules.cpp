// The rules of a request, with a shower that answers from a set of loaded networks and
// records what was shown: positions, the one-shot first-request skip, the fail-over
// chain and every log line in order.
#include <set>

#include "ads/AdsPlan.h"
#include "ads/SequencePlayer.h"
#include "tests/ads/AdsTest.h"

using namespace ws;
using N = AdNetwork;

namespace adstest {
namespace {

struct LoadedShower : SlotShower {
  std::set<AdNetwork> loaded;
  std::vector<AdNetwork> shown;  // every ShowSlot call, in order
  std::vector<AdNetwork> chosen;
  void SlotChosen(AdNetwork n) override { chosen.push_back(n); }
  bool ShowSlot(AdNetwork n) override {
    // Recorded before the answer is known, so failed attempts are in the list too, and its order
    // is the order of the fail-over chain.
    shown.push_back(n);
    // EMPTY, PELMOINTERSTITIAL and numbers above 8 count as shown whatever is loaded; the other
    // networks succeed only if the row lists them.
    return n == N::EMPTY || n == N::PELMOINTERSTITIAL || static_cast<int>(n) > 8 ||
           loaded.contains(n);
  }
};

using Lines_ = std::vector<std::string>;

struct Row {
  const char* name;
  AdSequence sequence;
  std::set<AdNetwork> loaded;
  int requests;
  std::vector<AdNetwork> shown;
  Lines_ log;
  // The position the next request would play, not the number of requests made.
  int countAfter;
};

class SequenceRules : public AdsTest {};

// A request that plays logs its position, the position after it, and the network. With two slots,
// "0", "1" is followed by "1", "0", as the position wraps round. A skipped request logs its
// position only and does not advance, which is why the skipFirst row starts "0", "0", "1". An
// empty list logs nothing at all.
TEST_F(SequenceRules, RequestsFollowThePositionTheSkipAndTheFailOverChain) {
  const N I = N::ADMOBINTERSTITIAL, H = N::ADMOBHOUSEINTERSTITIAL, P = N::PELMOINTERSTITIAL,
          R = N::ADMOBREWARDEDVIDEO, E = N::EMPTY;
  const Row rows[] = {
      {"one slot plays the same slot every time",
       Seq({I}),
       {I},
       3,
       {I, I, I},
       {"0", "0", "ADMOBINTERSTITIAL", "Network Shown Successfully", "0", "0", "ADMOBINTERSTITIAL",
        "Network Shown Successfully", "0", "0", "ADMOBINTERSTITIAL", "Network Shown Successfully"},
       0},
      {"skipFirst: the first request shows nothing, the second plays slot 0",
       Seq({I, P}, E, E, true),
       {I},
       2,
       {I},
       {"0", "0", "1", "ADMOBINTERSTITIAL", "Network Shown Successfully"},
       1},
      {"skipFirst clear: the first request plays slot 0",
       Seq({I, P}),
       {I},
       1,
       {I},
       {"0", "1", "ADMOBINTERSTITIAL", "Network Shown Successfully"},
       1},
      {"[1, 3] with nothing loaded: fail over, then 3, then 1 again",
       Seq({I, P}, H, R),
       {},
       3,
       {I, H, R, P, I, H, R},
       {"0", "1", "ADMOBINTERSTITIAL", "Failed: ADMOBINTERSTITIAL", "fail over result False", "1",
        "0", "PELMOINTERSTITIAL", "Network Shown Successfully", "0", "1", "ADMOBINTERSTITIAL",
        "Failed: ADMOBINTERSTITIAL", "fail over result False"},
       1},
      {"a fail-over that shows ends the chain",
       Seq({I}, H, R),
       {H},
       1,
       {I, H},
       {"0", "0", "ADMOBINTERSTITIAL", "Failed: ADMOBINTERSTITIAL", "fail over result True"},
       0},
      {"EMPTY counts as shown, no fail-over",
       Seq({E}, I, H),
       {},
       1,
       {E},
       {"0", "0", "EMPTY", "Network Shown Successfully"},
       0},
      {"current equal to failOver: only Failed is logged",
       Seq({I}, I, H),
       {},
       1,
       {I},
       {"0", "0", "ADMOBINTERSTITIAL", "Failed: ADMOBINTERSTITIAL"},
       0},
      {"failOver equal to failOver2 is tried once",
       Seq({I}, H, H),
       {},
       1,
       {I, H},
       {"0", "0", "ADMOBINTERSTITIAL", "Failed: ADMOBINTERSTITIAL", "fail over result False"},
       0},
      {"a value outside the enum behaves like EMPTY",
       Seq({static_cast<N>(42)}),
       {},
       1,
       {static_cast<N>(42)},
       {"0", "0", "42", "Network Shown Successfully"},
       0},
      {"an empty slot list shows and logs nothing", Seq({}), {}, 2, {}, {}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClearLog();
    // Requests change the position and the first-request flag, so they work on a copy of the
    // constant row.
    AdSequence sequence = r.sequence;
    LoadedShower shower;
    shower.loaded = r.loaded;
    for (int i = 0; i < r.requests; ++i) PlaySequenceRequest(sequence, shower);
    EXPECT_EQ(shower.shown, r.shown);
    // The whole log is compared, so an extra, missing or reordered line fails the row.
    EXPECT_EQ(Lines(), r.log);
    EXPECT_EQ(sequence.Count(), r.countAfter);
  }
}

TEST_F(SequenceRules, TheFirstRequestFlagIsReadOnlyWhenSkipFirstIsSet) {
  AdSequence cleared = Seq({N::EMPTY}, N::EMPTY, N::EMPTY, false);
  LoadedShower shower;
  PlaySequenceRequest(cleared, shower);
  EXPECT_TRUE(cleared.isFirst);  // never read: turning skipFirst on later still skips once
  cleared.skipFirst = true;
  PlaySequenceRequest(cleared, shower);
  // Only the first request reached ShowSlot; the second was used up by the skip, which also
  // cleared isFirst.
  EXPECT_EQ(shower.shown.size(), 1u);
  EXPECT_FALSE(cleared.isFirst);
  EXPECT_EQ(shower.chosen.size(), 2u);  // the skipped request still chose its slot
}

TEST_F(SequenceRules, PlanShowsSkipsAndFailOversPerRequest) {
  std::vector<AdSequence> sequences = {Seq({N::ADMOBINTERSTITIAL, N::PELMOINTERSTITIAL},
                                           N::MobvistaINTERSTITIAL, N::OrvoVideo, true),
                                       Seq({N::ADMOBREWARDEDVIDEO})};
  sequences[0].count = 1;  // a plan starts from a fresh run whatever the record holds
  // Only OrvoVideo counts as loaded. Request 2 of sequence 0 therefore fails at ADMOBINTERSTITIAL
  // and at MobvistaINTERSTITIAL before OrvoVideo shows, while sequence 1 ends at its EMPTY
  // fail-over, which counts as shown.
  const std::string plan = FormatPlan(sequences, 3, {N::OrvoVideo});
  EXPECT_EQ(
      plan,
      "sequence 0: [1 ADMOBINTERSTITIAL, 3 PELMOINTERSTITIAL] failOver 7 MobvistaINTERSTITIAL, "
      "failOver2 5 OrvoVideo, skipFirst true\n"
      "  request 1: position 0 ADMOBINTERSTITIAL, skipped (first request)\n"
      "  request 2: position 0 ADMOBINTERSTITIAL not loaded -> fail over MobvistaINTERSTITIAL "
      "not loaded -> OrvoVideo shown\n"
      "  request 3: position 1 PELMOINTERSTITIAL shown\n"
      "sequence 1: [4 ADMOBREWARDEDVIDEO] failOver 0 EMPTY, failOver2 0 EMPTY, skipFirst false\n"
      "  request 1: position 0 ADMOBREWARDEDVIDEO not loaded -> fail over EMPTY shown\n"
      "  request 2: position 0 ADMOBREWARDEDVIDEO not loaded -> fail over EMPTY shown\n"
      "  request 3: position 0 ADMOBREWARDEDVIDEO not loaded -> fail over EMPTY shown\n");
  // Sequences 0 and 1 get a line even when the list is empty, so the plan says outright that
  // requests for them do nothing.
  EXPECT_EQ(FormatPlan({}, 1, {}),
            "sequence 0: none (requests do nothing)\nsequence 1: none (requests do nothing)\n");
}

}  // namespace
}  // namespace adstest
