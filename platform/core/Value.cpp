/*
 * Implements the reading side of a dynamically typed value, then its trip to and from JSON text.
 * ParseJson first measures nesting on the raw text, then hands it to nlohmann's parser and copies
 * the resulting tree into Values through FromJson. ToJson and ToJsonPretty share one recursive
 * writer, Write, and differ just in the indent they pass. Objects are plain vectors of pairs, so
 * lookups scan and key order survives both directions.
 */
#include "platform/core/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/FloatChars.h"
#include "platform/core/GameObject.h"

namespace ws {

namespace {
// 2^63: the first double past int64's range (int64's maximum has no exact double).
constexpr double kInt64End = 9223372036854775808.0;
}  // namespace

// Converting a double outside int64's range is undefined in C++, so NaN becomes 0 and the ends
// saturate before the cast. The lower test is strict because -2^63 is itself a valid int64. A
// fraction is cut toward zero: -2.7 gives -2. A kind that is not a number throws
// std::bad_variant_access.
int64_t Value::asInt() const {
  if (isInt()) return std::get<int64_t>(data_);
  const double d = std::get<double>(data_);
  if (std::isnan(d)) return 0;
  if (d >= kInt64End) return std::numeric_limits<int64_t>::max();
  if (d < -kInt64End) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

// Leaves out untouched when it returns false. A Float of 3.0 yields 3, while 1.5 fails the floor
// test and 2^63 fails the range test.
bool Value::asExactInt(int64_t& out) const {
  if (isInt()) return out = std::get<int64_t>(data_), true;
  if (!isFloat()) return false;
  const double d = std::get<double>(data_);
  if (!std::isfinite(d) || std::floor(d) != d || d >= kInt64End || d < -kInt64End) return false;
  out = static_cast<int64_t>(d);
  return true;
}

// Infinities and NaN pass because float has them too; 1e39 is finite but above float's maximum of
// about 3.4e38, so it does not.
bool FitsFloat(double d) {
  return !std::isfinite(d) || std::fabs(d) <= double(std::numeric_limits<float>::max());
}

std::string NumberText(double d) {
  char buf[64];
  auto r = ToChars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

double Value::asNumber() const {
  if (isInt()) return static_cast<double>(std::get<int64_t>(data_));
  return std::get<double>(data_);
}

// The pointer refers into the object's vector, so appending a member through set can invalidate
// it. If a key occurs twice, the first one wins.
const Value* Value::find(std::string_view key) const {
  if (!isObject()) return nullptr;
  for (const auto& [k, v] : asObject())
    if (k == key) return &v;
  return nullptr;
}

Value* Value::find(std::string_view key) {
  return const_cast<Value*>(static_cast<const Value*>(this)->find(key));
}

// Replacing a member keeps its position, and a new key goes last. On a value that is not an
// object, find returns nullptr and asObject then throws.
void Value::set(std::string_view key, Value v) {
  if (Value* existing = find(key)) {
    *existing = std::move(v);
    return;
  }
  asObject().emplace_back(std::string(key), std::move(v));
}

size_t Value::size() const {
  if (isArray()) return asArray().size();
  if (isObject()) return asObject().size();
  return 0;
}

// Numbers are handled before the kinds are compared, so Int 2 equals Float 2.0. Objects compare as
// vectors of pairs: the same members in another order are unequal.
bool Value::operator==(const Value& o) const {
  if (isNumber() && o.isNumber()) return asNumber() == o.asNumber();
  if (kind() != o.kind()) return false;
  switch (kind()) {
    case Kind::Null:
      return true;
    case Kind::Bool:
      return asBool() == o.asBool();
    case Kind::String:
      return asString() == o.asString();
    case Kind::Array:
      return asArray() == o.asArray();
    case Kind::Object:
      return asObject() == o.asObject();
    case Kind::Reference:
      return asReference() == o.asReference();
    default:
      return false;
  }
}

const char* Value::KindName(Kind k) {
  switch (k) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "bool";
    case Kind::Int:
      return "integer";
    case Kind::Float:
      return "number";
    case Kind::String:
      return "string";
    case Kind::Array:
      return "list";
    case Kind::Object:
      return "object";
    case Kind::Reference:
      return "object reference";
  }
  return "?";
}

namespace {
using Json = nlohmann::ordered_json;

Value FromJson(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return {};
    case Json::value_t::boolean:
      return Value(j.get<bool>());
    case Json::value_t::number_integer:
      return Value(j.get<int64_t>());
    // nlohmann's parser stores integers without a minus sign as unsigned, so an ordinary 5 arrives
    // here and still becomes an Int.
    case Json::value_t::number_unsigned:
      return Value(static_cast<int64_t>(j.get<uint64_t>()));
    case Json::value_t::number_float:
      return Value(j.get<double>());
    case Json::value_t::string:
      return Value(j.get<std::string>());
    case Json::value_t::array: {
      ValueArray a;
      a.reserve(j.size());
      for (const auto& e : j) a.push_back(FromJson(e));
      return Value(std::move(a));
    }
    case Json::value_t::object: {
      ValueObject o;
      o.reserve(j.size());
      // ordered_json iterates in insertion order, which carries the order of the text over to the
      // Value.
      for (auto it = j.begin(); it != j.end(); ++it) o.emplace_back(it.key(), FromJson(it.value()));
      return Value(std::move(o));
    }
    default:
      return {};
  }
}

// Shortest text that reads back as the same number; a float-sized value in its float
// form ("0.1" rather than "0.10000000149011612").
void WriteNumber(std::string& out, double d) {
  if (!std::isfinite(d)) {
    out += "null";  // JSON has no infinities
    return;
  }
  if (d == 0 && std::signbit(d)) {
    out += "-0.0";  // "-0" would read back as the integer 0
    return;
  }
  char buf[64];
  std::to_chars_result r;
  float f = static_cast<float>(d);
  if (static_cast<double>(f) == d)
    r = ToChars(buf, buf + sizeof buf, f);
  else
    r = ToChars(buf, buf + sizeof buf, d);
  out.append(buf, r.ptr);
}

// With the replace handler, invalid UTF-8 turns into the replacement character instead of making
// dump throw. Valid non-ASCII text is written unescaped.
void WriteString(std::string& out, const std::string& s) {
  out += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void Write(std::string& out, const Value& v, int indent, int depth) {
  // A negative indent means compact output, so this adds nothing. Otherwise indent 2 at depth 3
  // starts the line with 6 spaces.
  auto newline = [&](int d) {
    if (indent < 0) return;
    out += '\n';
    out.append(static_cast<size_t>(indent * d), ' ');
  };
  switch (v.kind()) {
    case Value::Kind::Null:
      out += "null";
      break;
    case Value::Kind::Bool:
      out += v.asBool() ? "true" : "false";
      break;
    case Value::Kind::Int:
      out += std::to_string(v.asInt());
      break;
    case Value::Kind::Float:
      WriteNumber(out, v.asNumber());
      break;
    case Value::Kind::String:
      WriteString(out, v.asString());
      break;
    // A component is written as the path of its game object, so its own type is not kept. A null
    // reference fails both casts, leaves the path empty and becomes null.
    case Value::Kind::Reference: {
      Object* o = v.asReference();
      std::string path;
      if (auto* go = dynamic_cast<GameObject*>(o))
        path = go->path();
      else if (auto* c = dynamic_cast<Component*>(o))
        path = c->gameObject().path();
      if (path.empty())
        out += "null";
      else
        WriteString(out, path);
      break;
    }
    case Value::Kind::Array: {
      out += '[';
      bool first = true;
      for (const auto& e : v.asArray()) {
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        Write(out, e, indent, depth + 1);
      }
      // An empty array skips this break and stays "[]" in indented output too.
      if (!v.asArray().empty()) newline(depth);
      out += ']';
      break;
    }
    case Value::Kind::Object: {
      out += '{';
      bool first = true;
      for (const auto& [k, e] : v.asObject()) {
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        WriteString(out, k);
        out += indent < 0 ? ":" : ": ";
        Write(out, e, indent, depth + 1);
      }
      if (!v.asObject().empty()) newline(depth);
      out += '}';
      break;
    }
  }
}
}  // namespace

namespace {
std::string LineAndColumn(std::string_view text, size_t byte) {
  int line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

std::string JsonNestingError(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skipping the character after a backslash keeps an escaped quote from ending the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit)
        return LineAndColumn(text, i) + ": nested deeper than " + std::to_string(limit) + " levels";
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return {};
}

JsonParseResult ParseJson(std::string_view text) {
  JsonParseResult result;
  // This must come before parsing, since FromJson calls itself once per level and relies on the
  // limit to bound the stack.
  if (std::string deep = JsonNestingError(text); !deep.empty()) {
    result.error = std::move(deep);
    return result;
  }
  try {
    result.value = FromJson(Json::parse(text.begin(), text.end()));
  } catch (const Json::parse_error& e) {
    // Turn the byte offset into a line and column people can find.
    size_t byte = e.byte == 0 ? 0 : e.byte - 1;
    std::string what = e.what();
    // The library puts its own exception id before "parse error"; cutting it leaves the readable
    // part.
    if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
    result.error = LineAndColumn(text, byte) + ": " + what;
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  return result;
}

std::string ToJson(const Value& v) {
  std::string out;
  Write(out, v, -1, 0);
  return out;
}

std::string ToJsonPretty(const Value& v, int indent) {
  std::string out;
  Write(out, v, indent, 0);
  return out;
}

}  // namespace ws
