#include "game/flow/PelmoAutoType.h"

#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace ws {

namespace {
// Length of the UTF-8 sequence that starts with `lead` (1 for stray bytes).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

void PelmoAutoType::typeText(Text* txt, const std::string& messg) {
  message = messg;
  if (!txt) return;
  txt->text.clear();
  StartRoutine(TypeText(txt));
}

Routine PelmoAutoType::TypeText(Text* txt) {
  // The message as it was when typing began; a later typeText starts its own copy.
  const std::string letters = message;
  Ref<Text> target(txt);
  for (size_t i = 0; i < letters.size();) {
    const size_t n =
        std::min(SequenceLength(static_cast<unsigned char>(letters[i])), letters.size() - i);
    if (!target) co_return;
    target->text.append(letters, i, n);
    i += n;
    co_await NextFrame{};
    co_await WaitForSeconds{letterPause};
  }
}

void PelmoAutoType::Reflect(TypeBuilder<PelmoAutoType>& t) {
  t.Field("letterPause", &PelmoAutoType::letterPause);
  t.Field("message", &PelmoAutoType::message);
  t.Op("TypeText", &PelmoAutoType::TypeText);
}

WORKSITE_COMPONENT(PelmoAutoType)

}  // namespace ws
