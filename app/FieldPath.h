// A path into a reflected field's value, as scenario scripts write it: the field name,
// then ".key" steps into records and "[index]" steps into lists:
//   "count", "objective[1].count", "localEulerAngles.y", "loaded[0]"
// Reading walks the field's Value; writing reads the whole field, replaces the part at
// the path and writes the whole field back (a setter sees one complete value).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace ws::app {

struct PathStep {
  std::string key;  // a record key, when index < 0
  int index = -1;   // a list index
};

struct FieldPath {
  std::string text;   // as written
  std::string field;  // the first name: the reflected field
  std::vector<PathStep> steps;

  // False with `error` for an empty name, an empty or non-numeric index, or a stray
  // '.', '[' or ']'.
  static bool Parse(std::string_view text, FieldPath& out, std::string& error);
};

// The part of `root` that the path's steps lead to (root itself when there are none);
// nullptr with `error` naming the step that has nothing there.
const Value* Walk(const Value& root, const FieldPath& path, std::string& error);
// Replaces that part with `value`; the part must exist already.
bool Replace(Value& root, const FieldPath& path, Value value, std::string& error);

}  // namespace ws::app
