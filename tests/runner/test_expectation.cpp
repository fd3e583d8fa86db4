/*
 * Checks the comparisons behind a script's expectations: equality, nearness, containment, truth
 * and text matching. Expected values have the shapes a script can write in JSON, while actual
 * values have the shapes of component fields, such as a vector held as a record of x, y and z.
 * Where cases sit in a table, the last column is the expected verdict, so a new case is a new row.
 */
#include <gtest/gtest.h>

#include "app/Expectation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "tests/runner/RunnerProbe.h"

using ws::Value;
using namespace ws::app;

namespace {
// EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a value;
// after bad JSON the test goes on.
Value J(const char* json) {
  auto r = ws::ParseJson(json);
  EXPECT_TRUE(r.ok()) << json << ": " << r.error;
  return r.value;
}
}  // namespace

TEST(Expectation, EqualsComparesAsScriptsMeanIt) {
  // The table lets a name meet a number: Done is declared as 7, so "Done" equals 7 with the table
  // and differs from 7 without it.
  const ws::EnumTable& modes = ws::EnumNames<runnertest::Mode>::Table();
  struct Row {
    const char* name;
    Value actual;
    Value expected;
    const ws::EnumTable* names;
    bool equal;
  };
  // 0.1f widened to double is about 0.10000000149, so a plain comparison with 0.1 would fail; the
  // second row requires them to be equal all the same.
  const Row rows[] = {
      {"int and float of one number", Value(2), J("2.0"), nullptr, true},
      {"float field against its decimal", Value(0.1f), J("0.1"), nullptr, true},
      {"different numbers", Value(0.1f), J("0.2"), nullptr, false},
      {"number is not bool", Value(1), Value(true), nullptr, false},
      {"vector against a list", J(R"({"x":0,"y":90,"z":0})"), J("[0, 90, 0]"), nullptr, true},
      {"vector against a short list", J(R"({"x":0,"y":90,"z":0})"), J("[0, 90]"), nullptr, false},
      {"records ignore key order", J(R"({"a":1,"b":"x"})"), J(R"({"b":"x","a":1})"), nullptr, true},
      {"record with an extra key", J(R"({"a":1,"b":2})"), J(R"({"a":1})"), nullptr, false},
      {"nested lists", J(R"([{"n":"lift","c":2}])"), J(R"([{"n":"lift","c":2.0}])"), nullptr, true},
      {"enum by name", Value("Done"), Value("Done"), &modes, true},
      {"enum name against its number", Value("Done"), Value(7), &modes, true},
      {"enum name against another number", Value("Done"), Value(1), &modes, false},
      {"enum number outside the names", Value(9), Value(9), &modes, true},
      {"enum number without the names", Value("Done"), Value(7), nullptr, false},
      {"null against null", Value(), Value(), nullptr, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ScriptEquals(r.actual, r.expected, r.names), r.equal);
  }
}

// A reference to a component stands for the path of its object, so the Transform of Hook equals
// the same text as Hook itself. Without a fixture, the test has to reset the engine before and
// after its scene.
TEST(Expectation, ReferencesCompareAndPrintAsPaths) {
  ws::Engine::Reset();
  ws::Scene* scene = ws::SceneManager::CreateScene("Yard");
  ws::GameObject* root = ws::GameObject::Create("Crane", scene);
  ws::GameObject* hook = ws::GameObject::Create("Hook", scene);
  hook->transform().SetParent(&root->transform(), false);
  const Value toObject = Value::Reference(hook);
  const Value toTransform = Value::Reference(&hook->transform());
  EXPECT_TRUE(ScriptEquals(toObject, Value("/Crane/Hook")));
  EXPECT_TRUE(ScriptEquals(toTransform, Value("/Crane/Hook")));
  EXPECT_FALSE(ScriptEquals(toObject, Value("/Crane")));
  EXPECT_EQ(Describe(Value(ws::ValueArray{toObject, Value()})), R"(["/Crane/Hook",null])");
  ws::Engine::Reset();
}

TEST(Expectation, NearAllowsTheToleranceElementByElement) {
  struct Row {
    const char* name;
    Value actual;
    Value expected;
    double tol;
    bool near;
  };
  // The tolerance applies to each component by itself: 2.004 is 0.004 from 2 and passes at 0.01,
  // while 2.5 fails the whole vector though x and z match. Text is not converted, even with a
  // tolerance of 1.
  const Row rows[] = {
      {"inside", Value(30.205), Value(30.2), 0.01, true},
      {"outside", Value(30.22), Value(30.2), 0.01, false},
      {"vector against a list", J(R"({"x":1,"y":2.004,"z":3})"), J("[1, 2, 3]"), 0.01, true},
      {"one component off", J(R"({"x":1,"y":2.5,"z":3})"), J("[1, 2, 3]"), 0.01, false},
      {"records by key", J(R"({"x":1,"y":2})"), J(R"({"y":2,"x":1.001})"), 0.01, true},
      {"text is never near", Value("30.2"), Value(30.2), 1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ScriptNear(r.actual, r.expected, r.tol), r.near);
  }
}

// A list contains a value only when a whole element equals it, so GamePlay2 does not count as
// GamePlay, whereas text is searched for a part. A plain number contains nothing, not even itself.
TEST(Expectation, ContainsAndTruthiness) {
  EXPECT_TRUE(ScriptContains(J(R"(["Menu","GamePlay"])"), Value("GamePlay")));
  EXPECT_FALSE(ScriptContains(J(R"(["Menu","GamePlay2"])"), Value("GamePlay")));
  EXPECT_TRUE(ScriptContains(J("[1, 2.5]"), Value(2.5f)));
  EXPECT_TRUE(ScriptContains(Value("Level 3 done"), Value("3 do")));
  EXPECT_FALSE(ScriptContains(Value(3), Value(3)));

  // For lists and records only emptiness counts: [0] is true although 0 by itself is false.
  const Value truthy[] = {Value(true), Value(-1), Value(0.5),
                          Value("x"),  J("[0]"),  J(R"({"a":0})")};
  const Value falsy[] = {
      Value(false), Value(0), Value(0.0), Value(""), J("[]"), Value(), Value::Reference(nullptr)};
  for (const Value& v : truthy) EXPECT_TRUE(Truthy(v)) << ws::ToJson(v);
  for (const Value& v : falsy) EXPECT_FALSE(Truthy(v)) << ws::ToJson(v);
}

TEST(Expectation, TextMatchesWholeEntries) {
  struct Row {
    const char* text;
    const char* pattern;
    TextMatch how;
    bool match;
  };
  const Row rows[] = {
      {"First Run", "First Run", TextMatch::Exact, true},
      {"First Run\nagain", "First Run", TextMatch::Exact, false},  // entries are matched whole
      {"First Run\nagain", "First Run", TextMatch::Prefix, true},
      {"index: 3", "index: ", TextMatch::Prefix, true},
      {"the index: 3", "index: ", TextMatch::Prefix, false},
      {"the index: 3", "index: ", TextMatch::Contains, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.text) + " / " + TextMatchName(r.how));
    EXPECT_EQ(TextMatches(r.text, r.pattern, r.how), r.match);
  }
  // The return value, not m, tells that a word is unknown.
  TextMatch m;
  EXPECT_TRUE(ParseTextMatch("contains", m));
  EXPECT_EQ(m, TextMatch::Contains);
  EXPECT_FALSE(ParseTextMatch("regex", m));
}
