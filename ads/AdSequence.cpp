#include "ads/AdSequence.h"

namespace ws {

void AdSequence::Reflect(TypeBuilder<AdSequence>& t) {
  t.Field("count", &AdSequence::count, kReadOnly | kNotSerialized);
  t.Field("adSequence", &AdSequence::adSequence);
  t.Field("failOver", &AdSequence::failOver);
  t.Field("failOver2", &AdSequence::failOver2);
  t.Field("skipFirst", &AdSequence::skipFirst);
  t.Field("isFirst", &AdSequence::isFirst, kReadOnly | kNotSerialized);
  t.Property(
      "Count", [](const AdSequence& s) { return s.Count(); },
      [](AdSequence& s, int v) { s.SetCount(v); }, kNotSerialized);
  // Reading the property clears the flag, so scripts read it only on purpose.
  t.Property(
      "IsFirst", [](const AdSequence& s) { return const_cast<AdSequence&>(s).IsFirst(); }, nullptr,
      kOneShot | kNotSerialized);
}

WORKSITE_RECORD(AdSequence)

}  // namespace ws
