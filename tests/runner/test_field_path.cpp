/*
 * Checks how a script's field path such as objective[1].count is split into a field name and
 * steps, and how those steps then find or replace a part of the field's value. Parse has to
 * succeed first. Walk and Replace are given the value of the named field, so the name itself is
 * not looked up in it.
 */
#include <gtest/gtest.h>

#include "app/FieldPath.h"

using ws::Value;
using ws::app::FieldPath;

namespace {

// An index of 0 or more marks a list step; otherwise the key is used. The slash shows where a key
// step begins: objective[1].count becomes objective[1]/count.
std::string StepsText(const FieldPath& p) {
  std::string s = p.field;
  for (const auto& step : p.steps) {
    if (step.index >= 0) {
      s += '[';
      s += std::to_string(step.index);
      s += ']';
    } else {
      s += '/';
      s += step.key;
    }
  }
  return s;
}

Value Parsed(const char* json) { return ws::ParseJson(json).value; }

}  // namespace

TEST(FieldPath, ParsesNamesKeysAndIndices) {
  struct Row {
    const char* text;
    const char* steps;  // "" when the text is rejected
  };
  const Row rows[] = {
      {"count", "count"},
      {"localEulerAngles.y", "localEulerAngles/y"},
      {"objective[1].count", "objective[1]/count"},
      {"grid[0][12]", "grid[0][12]"},
      {"", ""},
      {".y", ""},
      {"a..b", ""},
      {"a.", ""},
      {"a[", ""},
      {"a[]", ""},
      {"a[-1]", ""},
      {"a[x]", ""},
      {"a]b", ""},
      {"a[1]b", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    FieldPath p;
    std::string error;
    const bool ok = FieldPath::Parse(r.text, p, error);
    // An empty steps column means that Parse must refuse the text, and the message must then quote
    // that text.
    EXPECT_EQ(ok, *r.steps != 0) << error;
    if (ok)
      EXPECT_EQ(StepsText(p), r.steps);
    else
      EXPECT_NE(error.find(r.text), std::string::npos) << error;
  }
}

TEST(FieldPath, WalkFindsThePartOrSaysWhichStepFailed) {
  const Value field = Parsed(R"([{"name":"lift","count":2},{"name":"drop","count":1}])");
  struct Row {
    const char* path;
    const char* json;   // the part found, "" when none
    const char* error;  // part of the message
  };
  // A message names the path only as far as the walk got: objective[2].count stops at
  // objective[2], since the list has 2 entries with indices 0 and 1.
  const Row rows[] = {
      {"objective", R"([{"name":"lift","count":2},{"name":"drop","count":1}])", ""},
      {"objective[1].count", "1", ""},
      {"objective[0].name", R"("lift")", ""},
      {"objective[2].count", "", "objective[2] is out of range (2 entries)"},
      {"objective[0].weight", "", "objective[0] has no \"weight\""},
      {"objective.count", "", "objective is a list, not a record"},
      {"objective[0].count[0]", "", "objective[0].count is a "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    FieldPath p;
    std::string error;
    ASSERT_TRUE(FieldPath::Parse(r.path, p, error));
    const Value* part = ws::app::Walk(field, p, error);
    if (*r.json) {
      ASSERT_NE(part, nullptr) << error;
      EXPECT_EQ(ws::ToJson(*part), r.json);
    } else {
      EXPECT_EQ(part, nullptr);
      EXPECT_NE(error.find(r.error), std::string::npos) << error;
    }
  }
}

TEST(FieldPath, ReplaceChangesOnlyThePartAndKeepsTheRest) {
  Value euler = Parsed(R"({"x":10,"y":20,"z":30})");
  FieldPath p;
  std::string error;
  ASSERT_TRUE(FieldPath::Parse("localEulerAngles.y", p, error));
  ASSERT_TRUE(ws::app::Replace(euler, p, Value(90), error)) << error;
  EXPECT_EQ(ws::ToJson(euler), R"({"x":10,"y":90,"z":30})");

  // A missing part is not created: a typo must not add a key the field never had.
  ASSERT_TRUE(FieldPath::Parse("localEulerAngles.w", p, error));
  EXPECT_FALSE(ws::app::Replace(euler, p, Value(1), error));
  // A refused replacement leaves the value as the earlier one made it, with y still 90.
  EXPECT_EQ(ws::ToJson(euler), R"({"x":10,"y":90,"z":30})");
}
