/*
 * Compares values read from the game with values written in a script. Equality first turns
 * references into paths with Plain, swaps enum names for numbers when a table is given, and then
 * recurses through PlainEquals. The near test works on the values as given and flattens lists and
 * records with Elements, while the contains test reuses ScriptEquals on list elements. The text
 * functions at the end stand apart, and no state is kept between calls.
 */
#include "app/Expectation.h"

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace ws::app {

Value Plain(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Reference: {
      // A null reference, or an object that is neither kind, fails both casts and becomes a
      // default Value.
      Object* o = v.asReference();
      if (auto* go = dynamic_cast<GameObject*>(o)) return Value(go->path());
      if (auto* c = dynamic_cast<Component*>(o)) return Value(c->gameObject().path());
      return Value();
    }
    case Value::Kind::Array: {
      ValueArray a;
      for (const Value& e : v.asArray()) a.push_back(Plain(e));
      return Value(std::move(a));
    }
    case Value::Kind::Object: {
      ValueObject o;
      for (const auto& [k, e] : v.asObject()) o.emplace_back(k, Plain(e));
      return Value(std::move(o));
    }
    default:
      return v;
  }
}

std::string Describe(const Value& v) { return ToJson(Plain(v)); }

namespace {

bool NumbersEqual(const Value& a, const Value& b) {
  // Two integers are compared exactly, because the float comparison below would merge large ones:
  // 16777216 and 16777217 round to the same float.
  if (a.isInt() && b.isInt()) return a.asInt() == b.asInt();
  double x = a.asNumber(), y = b.asNumber();
  return x == y || static_cast<float>(x) == static_cast<float>(y);
}

// The values of a list, or of a record in key order.
std::vector<const Value*> Elements(const Value& v) {
  std::vector<const Value*> out;
  if (v.isArray())
    for (const Value& e : v.asArray()) out.push_back(&e);
  else if (v.isObject())
    for (const auto& [k, e] : v.asObject()) out.push_back(&e);
  return out;
}

bool AllNumbers(const std::vector<const Value*>& list) {
  for (const Value* e : list)
    if (!e->isNumber()) return false;
  // An empty list doesn't pass as numbers, so [] does not equal an empty record, and ScriptNear is
  // false for two empty lists.
  return !list.empty();
}

bool PlainEquals(const Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber()) return NumbersEqual(a, b);
  if (a.isArray() && b.isArray()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!PlainEquals(a.asArray()[i], b.asArray()[i])) return false;
    return true;
  }
  if (a.isObject() && b.isObject()) {
    if (a.size() != b.size()) return false;
    for (const auto& [k, e] : a.asObject()) {
      // Looking up by key makes the field order irrelevant; the size check above catches extra
      // keys in `b`.
      const Value* other = b.find(k);
      if (!other || !PlainEquals(e, *other)) return false;
    }
    return true;
  }
  // A vector or color written as a list.
  if (a.isObject() != b.isObject() && (a.isArray() || b.isArray())) {
    // One side is a record and the other a list here, so position decides: [1, 2] fits {"x": 1,
    // "y": 2} but [2, 1] does not.
    auto x = Elements(a), y = Elements(b);
    if (x.size() != y.size() || !AllNumbers(x) || !AllNumbers(y)) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (!NumbersEqual(*x[i], *y[i])) return false;
    return true;
  }
  return a == b;
}

// An enum value by name or number, as its number; other values unchanged.
Value EnumNumber(const Value& v, const EnumTable& names) {
  int n;
  // A name that the table lacks stays a string and is compared as text.
  if (v.isString() && names.ValueOf(v.asString(), n)) return Value(n);
  return v;
}

}  // namespace

bool ScriptEquals(const Value& actual, const Value& expected, const EnumTable* names) {
  Value a = Plain(actual), e = Plain(expected);
  if (names) return PlainEquals(EnumNumber(a, *names), EnumNumber(e, *names));
  return PlainEquals(a, e);
}

bool ScriptNear(const Value& actual, const Value& expected, double tolerance) {
  if (actual.isNumber() && expected.isNumber())
    return std::fabs(actual.asNumber() - expected.asNumber()) <= tolerance;
  // Two records are matched by key further down; with a list on either side, position decides. The
  // bound is inclusive: 10 and 10.5 are near at a tolerance of 0.5.
  auto a = Elements(actual), e = Elements(expected);
  if (a.size() != e.size() || !AllNumbers(a) || !AllNumbers(e)) return false;
  if (actual.isObject() && expected.isObject())  // records: by key, not by order
    for (const auto& [k, v] : expected.asObject()) {
      const Value* other = actual.find(k);
      if (!other || !other->isNumber() || std::fabs(other->asNumber() - v.asNumber()) > tolerance)
        return false;
    }
  else
    for (size_t i = 0; i < a.size(); ++i)
      if (std::fabs(a[i]->asNumber() - e[i]->asNumber()) > tolerance) return false;
  return true;
}

// The text search is case-sensitive and finds an empty string in any string. For a list only the
// direct elements are tried, without an enum table, so enum names are not translated.
bool ScriptContains(const Value& actual, const Value& expected) {
  if (actual.isString() && expected.isString())
    return actual.asString().find(expected.asString()) != std::string::npos;
  if (!actual.isArray()) return false;
  for (const Value& e : actual.asArray())
    if (ScriptEquals(e, expected)) return true;
  return false;
}

bool Truthy(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null:
      return false;
    case Value::Kind::Bool:
      return v.asBool();
    case Value::Kind::Int:
    case Value::Kind::Float:
      // NaN counts as true, since it differs from 0.
      return v.asNumber() != 0;
    case Value::Kind::String:
      return !v.asString().empty();
    case Value::Kind::Array:
    case Value::Kind::Object:
      return v.size() > 0;
    case Value::Kind::Reference:
      return v.asReference() != nullptr;
  }
  return false;
}

// On false `out` keeps its old value, so a default set by the caller survives.
bool ParseTextMatch(std::string_view name, TextMatch& out) {
  if (name == "exact")
    out = TextMatch::Exact;
  else if (name == "prefix")
    out = TextMatch::Prefix;
  else if (name == "contains")
    out = TextMatch::Contains;
  else
    return false;
  return true;
}

const char* TextMatchName(TextMatch m) {
  switch (m) {
    case TextMatch::Exact:
      return "exact";
    case TextMatch::Prefix:
      return "prefix";
    case TextMatch::Contains:
      return "contains";
  }
  return "?";
}

// An empty pattern matches any text by prefix or containing, but only an empty text exactly.
bool TextMatches(std::string_view text, std::string_view pattern, TextMatch how) {
  switch (how) {
    case TextMatch::Exact:
      return text == pattern;
    case TextMatch::Prefix:
      return text.starts_with(pattern);
    case TextMatch::Contains:
      return text.find(pattern) != std::string_view::npos;
  }
  return false;
}

}  // namespace ws::app
