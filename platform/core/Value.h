// A dynamically typed value: the common currency of reflection, scene files, scripts
// and JSON records. Objects keep their keys in insertion order (records are written
// with keys in field order). A Value can also carry an engine object reference, which
// scene data and scripts use to pass objects, transforms and components by path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Object.h"

namespace ws {

class Value;
using ValueArray = std::vector<Value>;
using ValueObject = std::vector<std::pair<std::string, Value>>;

class Value {
 public:
  enum class Kind { Null, Bool, Int, Float, String, Array, Object, Reference };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  Value(int i) : data_(int64_t(i)) {}
  Value(int64_t i) : data_(i) {}
  Value(uint32_t i) : data_(int64_t(i)) {}
  Value(float f) : data_(double(f)) {}
  Value(double d) : data_(d) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  Value(ValueArray a) : data_(std::move(a)) {}
  Value(ValueObject o) : data_(std::move(o)) {}
  static Value Reference(Object* o) {
    Value v;
    v.data_ = Ref<Object>(o);
    return v;
  }
  static Value MakeArray() { return Value(ValueArray{}); }
  static Value MakeObject() { return Value(ValueObject{}); }

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isBool() const { return kind() == Kind::Bool; }
  bool isInt() const { return kind() == Kind::Int; }
  bool isFloat() const { return kind() == Kind::Float; }
  bool isNumber() const { return isInt() || isFloat(); }
  bool isString() const { return kind() == Kind::String; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isObject() const { return kind() == Kind::Object; }
  bool isReference() const { return kind() == Kind::Reference; }

  bool asBool() const { return std::get<bool>(data_); }
  int64_t asInt() const;  // Int, or a Float with no fraction (saturated to int64's range)
  // The value as a whole number when it is one: an Int, or a finite Float with no
  // fraction inside int64's range. False for anything else (1.5, 1e300, "3").
  bool asExactInt(int64_t& out) const;
  double asNumber() const;  // Int or Float
  const std::string& asString() const { return std::get<std::string>(data_); }
  const ValueArray& asArray() const { return std::get<ValueArray>(data_); }
  ValueArray& asArray() { return std::get<ValueArray>(data_); }
  const ValueObject& asObject() const { return std::get<ValueObject>(data_); }
  ValueObject& asObject() { return std::get<ValueObject>(data_); }
  Object* asReference() const { return std::get<Ref<Object>>(data_).get(); }

  // Object member by key, or nullptr.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // Sets (or appends) an object member; the value must be an object.
  void set(std::string_view key, Value v);
  size_t size() const;  // array or object length, else 0

  // Structural equality; an Int and a Float compare by number.
  bool operator==(const Value& other) const;

  // Short name of the kind for error messages ("number", "string", ...).
  static const char* KindName(Kind k);

 private:
  std::variant<std::nullptr_t, bool, int64_t, double, std::string, ValueArray, ValueObject,
               Ref<Object>>
      data_;
};

// JSON text <-> Value. Parse errors say where (line and column) and what.
struct JsonParseResult {
  Value value;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};
// Text nested deeper than this (arrays and objects inside each other) is refused by every
// reader: deeper data is never legitimate, and walking it would exhaust the stack.
inline constexpr int kMaxJsonDepth = 256;
JsonParseResult ParseJson(std::string_view text);
// `d` as a float when it is one (finite values beyond float's range are not).
bool FitsFloat(double d);
// A number in its shortest text form ("1e+20", "0.5"), for messages.
std::string NumberText(double d);
// Empty when `text` nests at most `limit` deep; otherwise where it passes the limit
// ("line 3, column 9: nested deeper than 256 levels"). Strings are skipped, so brackets
// inside them do not count. Linear in the size of the text.
std::string JsonNestingError(std::string_view text, int limit = kMaxJsonDepth);
// Compact JSON (no spaces), object keys in stored order. References are written as
// their object path. Floats in their shortest round-trip form.
std::string ToJson(const Value& v);
// Indented JSON for people (dumps, generated files).
std::string ToJsonPretty(const Value& v, int indent = 2);

}  // namespace ws
