/*
 * Simulates requests by giving the real sequence rules a shower that displays nothing and answers
 * from the set of loaded networks. PlanShower records each call into a PlannedRequest,
 * PlanRequests repeats this on one sequence copy so that position and first-request flag carry
 * over, and FormatPlan turns the records into text.
 */
#include "ads/AdsPlan.h"

#include "ads/SequencePlayer.h"
#include "platform/core/TextForms.h"

namespace ws {

namespace {

bool AlwaysShown(AdNetwork n) {
  // 8 is the highest enum value, MobvistaRewarded. A new slot needs this bound raised, or it would
  // count as always shown.
  const int v = static_cast<int>(n);
  return n == AdNetwork::EMPTY || n == AdNetwork::PELMOINTERSTITIAL || v < 0 || v > 8;
}

class PlanShower : public SlotShower {
 public:
  PlanShower(PlannedRequest& out, const std::set<AdNetwork>& loaded) : out_(out), loaded_(loaded) {}
  void SlotChosen(AdNetwork network) override { out_.slot = network; }
  bool ShowSlot(AdNetwork network) override {
    const bool shown = AlwaysShown(network) || loaded_.contains(network);
    // Set on the first attempt, so a played request has at least one entry in attempts, and a
    // skipped one has none.
    out_.played = true;
    out_.attempts.emplace_back(network, shown);
    return shown;
  }

 private:
  PlannedRequest& out_;
  const std::set<AdNetwork>& loaded_;
};

std::string Slot(AdNetwork n) { return FormatInt(static_cast<int>(n)) + " " + AdNetworkName(n); }

std::string Describe(const AdSequence& s) {
  std::string text = "[";
  for (size_t i = 0; i < s.adSequence.size(); ++i) text += (i ? ", " : "") + Slot(s.adSequence[i]);
  return text + "] failOver " + Slot(s.failOver) + ", failOver2 " + Slot(s.failOver2) +
         ", skipFirst " + (s.skipFirst ? "true" : "false");
}

std::string DescribeRequest(const PlannedRequest& r) {
  if (r.position < 0) return "nothing (no slots)";
  std::string text = "position " + FormatInt(r.position) + " " + AdNetworkName(r.slot);
  if (!r.played) return text + ", skipped (first request)";
  for (size_t i = 0; i < r.attempts.size(); ++i) {
    const auto& [network, shown] = r.attempts[i];
    // The index tells the role: attempt 0 is the slot itself, 1 the first fail-over, 2 the second.
    if (i == 1) text += " -> fail over " + AdNetworkName(network);
    if (i == 2) text += " -> " + AdNetworkName(network);
    text += shown ? " shown" : " not loaded";
  }
  // back() is valid here because unplayed requests have already returned. A single failed attempt
  // means no fail-over was tried.
  if (!r.attempts.back().second)
    text += r.attempts.size() == 1 ? " (no fail-over)" : ", nothing shown";
  return text;
}

}  // namespace

std::vector<PlannedRequest> PlanRequests(AdSequence sequence, int requests,
                                         const std::set<AdNetwork>& loaded) {
  std::vector<PlannedRequest> plan;
  for (int i = 0; i < requests; ++i) {
    PlannedRequest request;
    // Read before the request is played, because playing may move count. A count outside the list
    // leaves position at -1.
    if (sequence.count >= 0 && sequence.count < static_cast<int>(sequence.adSequence.size()))
      request.position = sequence.count;
    PlanShower shower(request, loaded);
    PlaySequenceRequest(sequence, shower);
    plan.push_back(std::move(request));
  }
  return plan;
}

std::string FormatPlan(const std::vector<AdSequence>& sequences, int requests,
                       const std::set<AdNetwork>& loaded) {
  std::string text;
  for (int id = 0; id < 2; ++id) {
    text += "sequence " + FormatInt(id) + ": ";
    if (id >= static_cast<int>(sequences.size())) {
      text += "none (requests do nothing)\n";
      continue;
    }
    // Works on a copy with its run state reset, so the plan starts at the first request whatever
    // the caller's sequence has already played.
    AdSequence fresh = sequences[id];
    fresh.count = 0;
    fresh.isFirst = true;
    text += Describe(fresh) + "\n";
    std::vector<PlannedRequest> plan = PlanRequests(fresh, requests, loaded);
    for (size_t i = 0; i < plan.size(); ++i)
      text += "  request " + FormatInt(int64_t(i + 1)) + ": " + DescribeRequest(plan[i]) + "\n";
  }
  return text;
}

}  // namespace ws
