/*
 * Moves a sequence on by one slot per request and tries up to two fail-over slots when the chosen
 * one shows nothing.
 */
#include "ads/SequencePlayer.h"

#include "platform/core/Log.h"
#include "platform/core/TextForms.h"

namespace ws {

void PlaySequenceRequest(AdSequence& sequence, SlotShower& shower) {
  const int length = static_cast<int>(sequence.adSequence.size());
  if (sequence.count < 0 || sequence.count >= length) return;

  const AdNetwork network = sequence.adSequence[sequence.count];
  shower.SlotChosen(network);
  Log::Info(FormatInt(sequence.count));
  // Returns before the position moves, so the next request chooses this same slot again.
  if (sequence.skipFirst && sequence.IsFirst()) return;

  // With three slots, position 2 wraps to 0.
  sequence.count = (sequence.count + 1) % length;
  Log::Info(FormatInt(sequence.count));
  Log::Info(AdNetworkName(network));
  if (shower.ShowSlot(network))
    Log::Info("Network Shown Successfully");
  else
    PlayFailover(network, sequence.failOver, sequence.failOver2, shower);
}

void PlayFailover(AdNetwork current, AdNetwork failOver, AdNetwork failOver2, SlotShower& shower) {
  Log::Info("Failed: " + AdNetworkName(current));
  if (current == failOver) return;
  const bool result = shower.ShowSlot(failOver);
  Log::Info("fail over result " + FormatBool(result));
  // An identical second fail-over is left out, as it would only repeat the attempt that just
  // failed.
  if (failOver != failOver2 && !result) shower.ShowSlot(failOver2);
}

}  // namespace ws
