/*
 * Checks how a script's target string and component name are turned into something that can be
 * read, written or called. The helpers Read, Write and Call each resolve a new ScriptTarget, do
 * one access and flatten the outcome into text, so a row compares a success and a refusal in the
 * same way. The tests set up the fixture's probes (world, a, otherB) directly in C++ and, after a
 * write or call, look at those objects again rather than trusting the returned "ok". The last test
 * instead loads a scene file and looks its objects up by path.
 */
#include <gtest/gtest.h>

#include "app/Expectation.h"
#include "app/ScriptTarget.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/EventSystem.h"
#include "tests/runner/RunnerFixture.h"

using ws::Value;
using ws::app::FieldPath;
using ws::app::ScriptTarget;
using namespace runnertest;

namespace {

// A parse failure is recorded but does not stop the test, so the caller goes on with whatever p
// holds; the parser's message in the output tells the two failures apart.
FieldPath Path(const char* text) {
  FieldPath p;
  std::string error;
  EXPECT_TRUE(FieldPath::Parse(text, p, error)) << error;
  return p;
}

// The field as compact JSON, or "error: <message>".
std::string Read(const char* target, const char* component, const char* field,
                 bool oneShot = false) {
  ScriptTarget t;
  std::string error;
  Value v;
  // The read runs only if the target resolved. Both steps fill the same error string, so the
  // caller sees the message of whichever failed first.
  if (!ScriptTarget::Resolve(target, component, t, error) ||
      !t.Read(Path(field), oneShot, v, error))
    return "error: " + error;
  return ws::app::Describe(v);
}

// The text must be valid JSON, because only the parsed value is used and a parse error is not
// looked at. A string therefore carries its own quotes, as in "\"Done\"".
std::string Write(const char* target, const char* component, const char* field, const char* json) {
  ScriptTarget t;
  std::string error;
  if (!ScriptTarget::Resolve(target, component, t, error) ||
      !t.Write(Path(field), ws::ParseJson(json).value, error))
    return "error: " + error;
  return "ok";
}

// "ok" says only that the call was accepted; which overload ran, and with what, has to be read
// from the probe's calls list.
std::string Call(const char* target, const char* op, const char* argJson = nullptr) {
  ScriptTarget t;
  std::string error;
  // Without argJson this empty value is not passed on: Call gets a null pointer, which means no
  // argument at all rather than a JSON null.
  Value arg = argJson ? ws::ParseJson(argJson).value : Value();
  if (!ScriptTarget::Resolve(target, "RunnerProbe", t, error) ||
      !t.Call(op, argJson ? &arg : nullptr, error))
    return "error: " + error;
  return "ok";
}

}  // namespace

using ScriptTargetTest = RunnerTest;

// The three probes get different counts, so the number read back tells which object answered: 1 is
// /World, 2 is /World/A and 3 is /Other/B.
TEST_F(ScriptTargetTest, TargetsFindTheirObject) {
  world->count = 1;
  a->count = 2;
  otherB->count = 3;
  struct Row {
    const char* target;
    const char* component;
    const char* read;  // count, or "error: ..."
  };
  const Row rows[] = {
      {"/World", "RunnerProbe", "1"},
      {"/World/A", "RunnerProbe", "2"},  // paths reach inactive objects
      {"/Other/B", "RunnerProbe", "3"},
      {"World", "RunnerProbe", "1"},  // a name: the first active object so named
      {"A", "RunnerProbe", "error: no active object named A"},
      {"B", "RunnerProbe", "error: /World/B has no RunnerProbe"},  // the first B has none
      {"*", "RunnerProbe", "1"},
      {"/World/C", "RunnerProbe", "error: no object at /World/C"},
      {"/World", "Nonesuch", "error: unknown type \"Nonesuch\""},
      {"*", "", "error: * needs a \"component\""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.target) + " " + r.component);
    EXPECT_EQ(Read(r.target, r.component, "count"), r.read);
  }
}

TEST_F(ScriptTargetTest, StarPrefersActiveObjects) {
  world->gameObject().SetActive(false);  // /World and /World/A are inactive now
  // Inactive probes are still in the scene, so reading 3 shows that activity decides before order
  // does.
  otherB->count = 3;
  EXPECT_EQ(Read("*", "RunnerProbe", "count"), "3");
  otherB->gameObject().SetActive(false);
  // This test sets only otherB's count, so 2 is a value from the fixture's set-up and shows that
  // the search moved on to another object.
  EXPECT_EQ(Read("*", "RunnerProbe", "count"), "2");  // no active one: the first inactive
}

TEST_F(ScriptTargetTest, FieldPathsReadIntoRecordsListsAndPseudoComponents) {
  // Angles are read back in the range from 0 to 360, so the -10 set here is expected as 350 in the
  // table.
  world->transform().SetLocalEulerAngles(ws::Vector3(0, -10, 0));
  RunnerProbe::startlevel = 4;
  // Pointers left down by earlier input would be counted too, so the event system is emptied
  // before the two fingers go down.
  ws::EventSystem::Reset();
  ws::EventSystem::Process({ws::PointerPhase::Down, 0, {100, 100}});
  ws::EventSystem::Process({ws::PointerPhase::Down, 1, {300, 120}});
  struct Row {
    const char* target;
    const char* component;
    const char* field;
    const char* read;
  };
  // List indexes start at 0, so objective[1] is the second record and objective[5] is refused with
  // the list's length. An empty component reads the object itself, as "GameObject" does. For
  // @static the component names the type that holds the field, while the other @ targets need
  // none.
  const Row rows[] = {
      {"/World", "RunnerProbe", "objective[1].count", "1"},
      {"/World", "RunnerProbe", "objective[0]", R"({"name":"lift","count":2})"},
      {"/World", "RunnerProbe", "mode", R"("Lifting")"},
      {"/World", "RunnerProbe", "total", "20"},
      {"/World", "Transform", "localEulerAngles.y", "350"},
      {"/World/A", "GameObject", "activeSelf", "false"},
      {"/World/A", "", "name", R"("A")"},
      {"/World", "GameObject", "tag", R"("Untagged")"},
      {"@static", "RunnerProbe", "startlevel", "4"},
      {"@static", "RunnerProbe", "count", "error: RunnerProbe.count is not a static field"},
      {"@scenes", "", "loaded", R"(["Yard"])"},
      {"@scenes", "", "active", R"("Yard")"},
      {"@time", "", "timeScale", "1"},
      {"@time", "", "frames", "error: @time has no field \"frames\""},
      {"@input", "", "pointersDown", "2"},  // two fingers down, below
      {"/World", "RunnerProbe", "objective[5].count",
       "error: objective[5] is out of range (2 entries)"},
      {"/World", "RunnerProbe", "weight", "error: RunnerProbe has no field \"weight\""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.target) + " " + r.field);
    EXPECT_EQ(Read(r.target, r.component, r.field), r.read);
  }
  // Lifting pointer 0 leaves pointer 1 down, so the count follows the events instead of staying at
  // what it was first read as.
  ws::EventSystem::Process({ws::PointerPhase::Up, 0, {100, 100}});
  EXPECT_EQ(Read("@input", "", "pointersDown"), "1");
  ws::EventSystem::Reset();
}

// The order of the three reads matters, because a permitted read uses the property up. The refusal
// comes first, so the "true" after it proves that refusing did not run the getter.
TEST_F(ScriptTargetTest, OneShotPropertiesAreReadOnlyWhenAskedFor) {
  EXPECT_EQ(Read("/World", "RunnerProbe", "IsFirst"),
            "error: RunnerProbe.IsFirst is a one-shot property (reading it changes it); add "
            "\"oneShot\": true to "
            "read it");
  // The refused read did not use up the first read.
  EXPECT_EQ(Read("/World", "RunnerProbe", "IsFirst", true), "true");
  EXPECT_EQ(Read("/World", "RunnerProbe", "IsFirst", true), "false");
}

TEST_F(ScriptTargetTest, WritesChangeThePartAndKeepTheRest) {
  // The write goes into one field of one record. The checks after it cover the other field of the
  // same record and the neighbouring record, which would be lost if the whole list were replaced.
  EXPECT_EQ(Write("/World", "RunnerProbe", "objective[1].count", "5"), "ok");
  EXPECT_EQ(world->objective[1].count, 5);
  EXPECT_EQ(world->objective[1].name, "drop");
  EXPECT_EQ(world->objective[0].count, 2);

  EXPECT_EQ(Write("/World", "RunnerProbe", "mode", "\"Done\""), "ok");
  EXPECT_EQ(world->mode, Mode::Done);
  // An enum takes its number as well as its name; 1 is Lifting.
  EXPECT_EQ(Write("/World", "RunnerProbe", "mode", "1"), "ok");
  EXPECT_EQ(world->mode, Mode::Lifting);

  EXPECT_EQ(Write("/World", "Transform", "localEulerAngles.y", "30"), "ok");
  EXPECT_NEAR(world->transform().localEulerAngles().y, 30, 1e-4);

  // Text written to a reference field is looked up as an object path at once, so the field ends up
  // pointing at the object itself. A path that finds nothing is refused, as the "/Nowhere" row
  // shows.
  EXPECT_EQ(Write("/World", "RunnerProbe", "target", "\"/Other/B\""), "ok");
  EXPECT_EQ(world->target.get(), &otherB->gameObject());

  // /World is active, so switching on A's own flag is enough to make it active in the hierarchy.
  EXPECT_EQ(Write("/World/A", "GameObject", "activeSelf", "true"), "ok");
  EXPECT_TRUE(a->gameObject().activeInHierarchy());

  EXPECT_EQ(Write("@static", "RunnerProbe", "startlevel", "3"), "ok");
  EXPECT_EQ(RunnerProbe::startlevel, 3);

  EXPECT_EQ(Write("@time", "", "timeScale", "0"), "ok");
  EXPECT_EQ(ws::Time::timeScale(), 0);

  struct Row {
    const char* target;
    const char* component;
    const char* field;
    const char* json;
    const char* error;
  };
  const Row refused[] = {
      {"/World", "RunnerProbe", "count", "\"three\"",
       "error: RunnerProbe.count: expected integer, got string"},
      {"/World", "RunnerProbe", "total", "3", "error: RunnerProbe.total is read-only"},
      {"/World", "RunnerProbe", "mode", "\"Flying\"",
       "error: RunnerProbe.mode: unknown enum value \"Flying\""},
      {"/World", "RunnerProbe", "target", "\"/Nowhere\"",
       "error: RunnerProbe.target: no object at \"/Nowhere\""},
      {"@time", "", "frameCount", "3",
       "error: @time.frameCount is read-only (only timeScale can be set)"},
      {"@scenes", "", "active", "\"Menu\"", "error: @scenes is read-only"},
      {"@input", "", "pointersDown", "0", "error: @input is read-only"},
  };
  for (const Row& r : refused) {
    SCOPED_TRACE(std::string(r.target) + " " + r.field);
    EXPECT_EQ(Write(r.target, r.component, r.field, r.json), r.error);
  }
  // The refused write of "three" left the count as the fixture set it.
  EXPECT_EQ(world->count, 2);
}

TEST_F(ScriptTargetTest, CallsPickTheOverloadByArgument) {
  // Play exists with and without an argument, and giving one or not picks the overload. Both are
  // recorded differently, as "Play" and "Play(3)".
  EXPECT_EQ(Call("/World", "Play"), "ok");
  EXPECT_EQ(Call("/World", "Play", "3"), "ok");
  EXPECT_EQ(Call("/World", "Aim", "\"/World/B\""), "ok");
  EXPECT_EQ(Call("/World", "Aim", R"({"ref": "/Other/B"})"), "ok");
  EXPECT_EQ(Call("/World", "Aim", "\"World\""), "ok");  // an object name, as targets take it
  // The probe records the full path of what it was given, so the name "World" shows up as /World
  // and all three ways of naming an object can be compared.
  EXPECT_EQ(world->calls, (std::vector<std::string>{"Play", "Play(3)", "Aim(/World/B)",
                                                    "Aim(/Other/B)", "Aim(/World)"}));

  EXPECT_EQ(Call("/World", "Fly"), "error: RunnerProbe has no operation \"Fly\"");
  EXPECT_EQ(Call("/World", "Aim"), "error: RunnerProbe.Aim needs an argument");
  EXPECT_EQ(Call("/World", "Aim", "\"/Nowhere\""), "error: RunnerProbe.Aim: no object at /Nowhere");
  // Still the five calls from above: the refused ones did not reach the probe.
  EXPECT_EQ(world->calls.size(), 5u);
}

TEST_F(ScriptTargetTest, ScenesGiveTheActiveSceneWithItsBuildIndex) {
  ws::SceneFiles::Install();
  // The build index is the position in this list, so 1 loads the Yard file and "Menu" at 0 is not
  // needed on disk.
  ws::SceneManager::SetBuildList({"Menu", "tests/runner/fixtures/Yard.json"});
  ASSERT_TRUE(ws::SceneManager::LoadScene(1));
  ws::SceneManager::CreateScene("Overlay");  // loaded beside it, not active
  // One Yard is listed, so the loaded scene took the place of the fixture's own. From here on
  // objects are looked up by path, not through the fixture's pointers.
  EXPECT_EQ(Read("@scenes", "", "loaded"), R"(["Yard","Overlay"])");
  EXPECT_EQ(Read("@scenes", "", "active"), R"("Yard")");
  EXPECT_EQ(Read("@scenes", "", "activeBuildIndex"), "1");

  // An enum field from scene data compares by name and by number.
  ScriptTarget t;
  std::string error;
  ASSERT_TRUE(ScriptTarget::Resolve("/World", "RunnerProbe", t, error)) << error;
  Value mode;
  ASSERT_TRUE(t.Read(Path("mode"), false, mode, error)) << error;
  // The file's mode is Done, whose number is 7. The enum's names are passed along so that a value
  // held as a name can be matched with a number.
  EXPECT_TRUE(ws::app::ScriptEquals(mode, Value(7), t.EnumNamesOf(Path("mode"))));
  EXPECT_TRUE(ws::app::ScriptEquals(mode, Value("Done"), t.EnumNamesOf(Path("mode"))));
  EXPECT_FALSE(ws::app::ScriptEquals(mode, Value(1), t.EnumNamesOf(Path("mode"))));
  // The build list is emptied again so that it does not carry over into later tests.
  ws::SceneManager::SetBuildList({});
}
