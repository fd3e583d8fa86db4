// How scenario scripts compare what they read with what they expect.
//
//   equals    numbers by value, at float precision when either side is a float (a float
//             field holding 0.1f equals 0.1); a list of numbers against a record of
//             numbers in key order ([0, 90, 0] equals {"x": 0, "y": 90, "z": 0});
//             references by their object's path; an enum field's name or number
//   near      numbers (or lists/records of numbers, element by element) within tol
//   contains  a list with an element that equals, or a string with the text inside
//   is        truthiness: true, a non-zero number, a non-empty text, list or record,
//             a set reference
// Log entries and opened links match whole texts: exactly, by prefix or containing.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Reflection.h"
#include "platform/core/Value.h"

namespace ws::app {

// References replaced by their object's path (a component's by its object's), so
// values print and compare as scripts write them.
Value Plain(const Value& v);
// Compact JSON of Plain(v), for messages.
std::string Describe(const Value& v);

// `names`: the enum value names when the field is an enum, else nullptr.
bool ScriptEquals(const Value& actual, const Value& expected, const EnumTable* names = nullptr);
bool ScriptNear(const Value& actual, const Value& expected, double tolerance);
bool ScriptContains(const Value& actual, const Value& expected);
bool Truthy(const Value& v);

enum class TextMatch { Exact, Prefix, Contains };
// "exact", "prefix", "contains"; false for anything else.
bool ParseTextMatch(std::string_view name, TextMatch& out);
const char* TextMatchName(TextMatch m);
bool TextMatches(std::string_view text, std::string_view pattern, TextMatch how);

}  // namespace ws::app
