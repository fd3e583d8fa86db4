/*
 * Splits a script's field path into a field name and steps, then follows those steps through a
 * Value. Parse looks at the text alone; whether a step fits the value is found out in WalkImpl.
 * Walk and Replace both go through it, so reading and writing fail with the same messages. The
 * field name is not looked up here: the root passed in is already that field's value.
 */
#include "app/FieldPath.h"

#include <charconv>

namespace ws::app {

namespace {

bool IsNameChar(char c) { return c != '.' && c != '[' && c != ']'; }

// The text of the path up to (not including) step `n`, for messages.
std::string Prefix(const FieldPath& p, size_t n) {
  // For "a[1].b", n = 0 gives "a" and n = 1 gives "a[1]".
  std::string s = p.field;
  // Appended piece by piece: g++ 12 warns falsely about literal + string temporaries.
  for (size_t i = 0; i < n && i < p.steps.size(); ++i) {
    if (p.steps[i].index >= 0) {
      s += '[';
      s += std::to_string(p.steps[i].index);
      s += ']';
    } else {
      s += '.';
      s += p.steps[i].key;
    }
  }
  return s;
}

// Shared by Walk and Replace: V is Value or const Value.
template <class V>
V* WalkImpl(V& root, const FieldPath& p, std::string& error) {
  V* at = &root;
  for (size_t i = 0; i < p.steps.size(); ++i) {
    const PathStep& s = p.steps[i];
    if (s.index >= 0) {
      if (!at->isArray()) {
        // The value before this step has the wrong kind, so the message stops short of the step;
        // the range error below includes it, as in "a[5] is out of range (2 entries)".
        error = Prefix(p, i) + " is a " + Value::KindName(at->kind()) + ", not a list";
        return nullptr;
      }
      if (static_cast<size_t>(s.index) >= at->size()) {
        error = Prefix(p, i + 1) + " is out of range (" + std::to_string(at->size()) + " entries)";
        return nullptr;
      }
      at = &at->asArray()[s.index];
    } else {
      if (!at->isObject()) {
        error = Prefix(p, i) + " is a " + Value::KindName(at->kind()) + ", not a record";
        return nullptr;
      }
      V* next = at->find(s.key);
      if (!next) {
        error = Prefix(p, i) + " has no \"" + s.key + "\"";
        return nullptr;
      }
      at = next;
    }
  }
  return at;
}

}  // namespace

bool FieldPath::Parse(std::string_view text, FieldPath& out, std::string& error) {
  // Clears steps left from an earlier use; after a failure `out` holds what was parsed so far.
  out = FieldPath{};
  out.text = std::string(text);
  auto fail = [&](const std::string& what) {
    error = "field path \"" + std::string(text) + "\": " + what;
    return false;
  };
  size_t i = 0;
  auto name = [&]() {
    size_t start = i;
    while (i < text.size() && IsNameChar(text[i])) ++i;
    return std::string(text.substr(start, i - start));
  };
  out.field = name();
  if (out.field.empty()) return fail("no field name");
  while (i < text.size()) {
    if (text[i] == '.') {
      ++i;
      PathStep s;
      s.key = name();
      if (s.key.empty()) return fail("empty key after '.'");
      out.steps.push_back(std::move(s));
    } else if (text[i] == '[') {
      size_t close = text.find(']', i);
      if (close == std::string_view::npos) return fail("'[' without ']'");
      std::string_view digits = text.substr(i + 1, close - i - 1);
      int index = -1;
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      // from_chars stops at the first character it can't use, so the end check refuses "1x"; `ec`
      // catches a number too large for int, and "-1" parses but fails the sign check.
      if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || index < 0)
        return fail("index \"" + std::string(digits) + "\" is not a number");
      out.steps.push_back(PathStep{{}, index});
      i = close + 1;
    } else {
      // Reached by a stray ']' or by text right after an index, as in "a[0]b".
      return fail("unexpected '" + std::string(1, text[i]) + "'");
    }
  }
  return true;
}

const Value* Walk(const Value& root, const FieldPath& path, std::string& error) {
  return WalkImpl(root, path, error);
}

bool Replace(Value& root, const FieldPath& path, Value value, std::string& error) {
  // Nothing is written until the path has resolved, so a failure leaves `root` unchanged; without
  // steps the whole root is replaced.
  Value* at = WalkImpl(root, path, error);
  if (!at) return false;
  *at = std::move(value);
  return true;
}

}  // namespace ws::app
