/*
 * Turns decimal text into a 16-bit integer, or into a status with an error message. ParseInt16
 * trims by moving two indexes inward, takes one sign and adds up the digits in 32 bits. Every
 * refusal goes through Fail, which quotes the text as given, white space included.
 */
#include "platform/xml/ParseInt16.h"

namespace ws {

namespace {
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

Int16Parse Fail(Int16Parse::Status status, std::string_view text) {
  Int16Parse r;
  r.status = status;
  r.error.reserve(text.size() + 48);
  r.error += '\'';
  r.error += text;
  r.error += status == Int16Parse::Status::OutOfRange
                 ? "' is outside the 16-bit range -32768..32767"
                 : "' is not a whole number";
  return r;
}
}  // namespace

Int16Parse ParseInt16(std::string_view text) {
  size_t i = 0, end = text.size();
  while (i < end && IsNumberSpace(text[i])) ++i;
  while (end > i && IsNumberSpace(text[end - 1])) --end;

  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Empty text, white space alone or a lone sign ends here, so the loop below sees at least one
  // character.
  if (i == end) return Fail(Int16Parse::Status::NotANumber, text);

  // Accumulate as a negative magnitude so -32768 fits; once past the range keep
  // scanning, because a later non-digit makes the text "not a number" instead.
  int32_t magnitude = 0;
  bool overflow = false;
  for (; i < end; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return Fail(Int16Parse::Status::NotANumber, text);
    if (!overflow) {
      magnitude = magnitude * 10 + (c - '0');
      // 32768 must pass because "-32768" needs it; the check after the loop refuses it without a
      // minus. Since adding stops at the first excess, the total never exceeds 327689 and cannot
      // overflow, however many digits follow.
      overflow = magnitude > 32768;
    }
  }
  if (overflow || (!negative && magnitude > 32767))
    return Fail(Int16Parse::Status::OutOfRange, text);

  Int16Parse r;
  r.status = Int16Parse::Status::Ok;
  r.value = static_cast<int16_t>(negative ? -magnitude : magnitude);
  return r;
}

}  // namespace ws
