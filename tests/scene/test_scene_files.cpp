// Scene files: fields of every kind, references by path, events wired from the file,
// template instances with overrides, sleeping until activation, and rejection of
// malformed files with a message that names the file, the object and the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/scene/SceneTestFixture.h"

using namespace ws;
using namespace scenetest;

namespace {

TEST_F(SceneTest, FieldsOfEveryKindAndReferencesByPathComeFromTheFile) {
  // The later lines rely on the loaded objects, so the test stops here if loading fails and prints
  // the logged reason.
  ASSERT_TRUE(SceneManager::LoadScene(kSite)) << LoggedErrors();
  // References read back as the path of the object they reached, so a row checks the object found
  // and not the text in the file. A template field can hold either a template file, as on
  // Controller, or a scene object, as on Boss.
  ExpectFields({
      {"/Site/Controller", "Probe", "LevelTime", "90.5"},
      {"/Site/Controller", "Probe", "label", R"("north")"},
      {"/Site/Controller", "Probe", "gear", R"("Reverse")"},  // enum by name
      {"/Site/Boss", "Probe", "gear", R"("Drive")"},          // enum by number
      {"/Site/Controller", "Probe", "objectives",
       R"([{"name":"lift","count":2},{"name":"drop","count":1}])"},
      // Absolute paths, to an object written later in the file.
      {"/Site/Controller", "Probe", "target", R"("/Site/Boss")"},
      {"/Site/Controller", "Probe", "anchor", R"("/Site/Crane2/Boom")"},
      {"/Site/Controller", "Probe", "peer", R"("/Site/Boss")"},
      {"/Site/Controller", "Probe", "spawn", R"("tests/fixtures/scenes/prefabs/Crane.json")"},
      {"/Site/Boss", "Probe", "spawn", R"("/Site/Crane1")"},
      // Relative paths inside a template point into each instance.
      {"/Site/Crane1", "Probe", "target", R"("/Site/Crane1/Boom/Hook")"},
      {"/Site/Crane1", "Probe", "anchor", R"("/Site/Crane1")"},
      {"/Site/Crane1/Boom/Hook", "Probe", "peer", R"("/Site/Crane1")"},
      {"/Site/Crane2", "Probe", "target", R"("/Site/Crane2/Boom/Hook")"},
      {"/Site/Crane2/Boom/Hook", "Probe", "peer", R"("/Site/Crane2")"},
      // Object keys.
      {"/Site/Boss", "GameObject", "tag", R"("Finish")"},
      {"/Site/Boss", "GameObject", "layer", "8"},
      {"/Site/Crane1", "GameObject", "tag", R"("Machine")"},
      {"/Site/Crane1/Boom/Hook", "Transform", "localPosition", R"({"x":0,"y":-2,"z":1})"},
      {"/Site/Crane1/Boom/Hook", "Transform", "localScale", R"({"x":0.5,"y":0.5,"z":0.5})"},
  });
}

TEST_F(SceneTest, TemplateInstancesTakeTheirOwnKeysAndOverrides) {
  ASSERT_TRUE(SceneManager::LoadScene(kSite)) << LoggedErrors();
  // Overrides are merged into the template's data field by field. Crane2's hook gets a new
  // LevelTime and target but keeps its peer, and Crane2's root is disabled while its LevelTime
  // stays 3.
  ExpectFields({
      // Crane1 keeps the template's data; Crane2 overrides parts of it.
      {"/Site/Crane1", "Transform", "localPosition", R"({"x":5,"y":0,"z":0})"},
      {"/Site/Crane1/Boom/Hook", "Probe", "LevelTime", "1"},
      {"/Site/Crane1/Boom/Hook", "Probe", "target", "null"},
      {"/Site/Crane1/Boom", "GameObject", "activeSelf", "true"},
      {"/Site/Crane1", "Probe", "enabled", "true"},
      {"/Site/Crane2", "Transform", "localPosition", R"({"x":-5,"y":0,"z":0})"},
      {"/Site/Crane2/Boom/Hook", "Probe", "LevelTime", "9"},
      {"/Site/Crane2/Boom/Hook", "Probe", "target", R"("/Site/Boss")"},
      {"/Site/Crane2/Boom/Hook", "Probe", "peer",
       R"("/Site/Crane2")"},  // untouched by the override
      {"/Site/Crane2/Boom", "GameObject", "activeSelf", "false"},
      {"/Site/Crane2", "Probe", "enabled", "false"},
      {"/Site/Crane2", "Probe", "LevelTime", "3"},
  });
  // Kept apart from the table, whose exact text comparison leaves no room for rounding in an
  // angle.
  EXPECT_NEAR(At("/Site/Crane2")->transform().localEulerAngles().y, 90, 1e-3);
}

TEST_F(SceneTest, EventsWiredInTheFileCallTheirTargets) {
  ASSERT_TRUE(SceneManager::LoadScene(kSite)) << LoggedErrors();
  // The calls run in the order of the file. Boss is switched off by the last one, so the three
  // before it have already been recorded.
  Get("/Site/Controller")->onDone.Invoke();
  EXPECT_EQ(Get("/Site/Boss")->calls,
            (std::vector<std::string>{"MissionDone", "Score(2.5)", "Point(/Site/Crane2/Boom)"}));
  EXPECT_FALSE(At("/Site/Boss")->activeSelf());  // GameObject.SetActive(false), last call

  // Each template instance's event targets its own hook.
  Get("/Site/Crane1")->onDone.Invoke();
  EXPECT_EQ(Get("/Site/Crane1/Boom/Hook")->calls, std::vector<std::string>{"MissionDone"});
  EXPECT_TRUE(Get("/Site/Crane2/Boom/Hook")->calls.empty());
}

TEST_F(SceneTest, ObjectsSleepUntilTheSceneIsActivatedWithTheirFieldsSet) {
  auto op = SceneManager::LoadSceneAsync(kSite, LoadSceneMode::Single);
  // Has to be set before the first frame runs, or the scene could be activated as soon as it is
  // built.
  op->allowSceneActivation = false;
  // Gives the load time to build its objects while activation is held back. Live probes with no
  // Awake calls then show that building and waking are separate steps.
  for (int i = 0; i < 10; ++i) Engine::Get().RunFrame(1.0f / 60);
  EXPECT_GT(Probe::live, 0);
  EXPECT_EQ(Probe::awakes, 0);
  op->allowSceneActivation = true;
  // One frame is enough to activate a scene that is already built.
  Engine::Get().RunFrame(1.0f / 60);
  ASSERT_TRUE(op->isDone);
  // Every probe in an active object woke; the one under the inactive Boom sleeps on.
  EXPECT_EQ(Probe::awakes, 5);
  EXPECT_EQ(Get("/Site/Controller")->levelTimeAtAwake, 90.5f);
  EXPECT_EQ(Get("/Site/Crane1/Boom/Hook")->levelTimeAtAwake, 1.0f);
  // -1 is the initial value, so Awake has not run here.
  EXPECT_EQ(Get("/Site/Crane2/Boom/Hook")->levelTimeAtAwake, -1.0f);
}

// ---------------------------------------------------------------- rejection
struct TempDir {
  // Named after the process id, so that test processes running side by side do not overwrite each
  // other's files.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("worksite_scene_" + std::to_string(::getpid()));
  TempDir() { std::filesystem::create_directories(dir); }
  // Runs when the test leaves its scope, also after a failed ASSERT, so no files stay behind.
  ~TempDir() { std::filesystem::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::string path = (dir / (name + ".json")).string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path is returned. Writing the same name again replaces the file.
    std::ofstream(path) << text;
    return path;
  }
};

// A level whose mission object has a Probe with `fields`, then `more` root objects.
std::string Level(const std::string& fields, const std::string& more = "") {
  // `fields` is pasted between braces, so it is written without its own: "LevelTim": 3 becomes
  // {"LevelTim": 3}. `more` follows a finished object and so has to start with a comma. Level1
  // carries a valid Probe of its own, which gives a failed build something to clean up.
  return R"({"name": "Bad", "objects": [{"name": "Level1", "components": [{"type": "Probe"}], "children": [
             {"name": "MissionAI", "components": [{"type": "Probe", "fields": {)" +
         fields + "}}]}]}" + more + "]}";
}

TEST_F(SceneTest, MalformedScenesAreRejectedNamingFileObjectAndField) {
  struct Row {
    const char* name;
    std::string text;
    std::string expect;  // "{file}" stands for the scene file's path
  };
  // The column in the expected message follows from these strings. The opening takes 13 characters
  // and two nesting levels, and each object adds 27 characters and two more levels. After 127
  // objects the depth is 2 + 254 = 256, so the next brace, at column 13 + 127 * 27 + 1 = 3443, is
  // one too deep. Changing the text here moves that column.
  std::string deep = R"({"objects": [)";
  for (int i = 0; i < 20000; ++i) deep += R"({"name": "N", "children": [)";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  deep += "]}";
  // A message runs from the file to the object's path, then the component and field, then the
  // reason. An error in a template's own data names the template file first and adds the scene
  // file at the end, while a bad override is written in the scene and so names the scene file.
  // Numbers are checked against the field's type: 1e39 is a valid JSON number but more than a
  // float can hold.
  const Row rows[] = {
      {"bad json", R"({"objects": [{"name": "Level1",)", "{file}: "},
      {"20,000 nested objects", deep, "{file}: line 1, column 3443: nested deeper than 256 levels"},
      {"not an object", "[1, 2]", "{file}: expected object, got list"},
      {"unknown top key", R"({"objets": []})", R"({file}: unknown key "objets")"},
      {"unknown object key", Level("", R"(, {"name": "Crane", "colour": 1})"),
       R"({file}: /Crane: unknown key "colour")"},
      {"unknown component", Level("", R"(, {"name": "Crane", "components": [{"type": "Rocket"}]})"),
       R"({file}: /Crane: unknown component type "Rocket")"},
      {"unknown field", Level(R"("LevelTim": 3)"),
       "{file}: /Level1/MissionAI: Probe.LevelTim: unknown field"},
      {"wrong field type", Level(R"("LevelTime": "ten")"),
       "{file}: /Level1/MissionAI: Probe.LevelTime: expected number, got string"},
      {"read-only field", Level(R"("hidden": 1)"),
       "{file}: /Level1/MissionAI: Probe.hidden: read-only field"},
      {"layer too big for any integer", Level("", R"(, {"name": "Crane", "layer": 1e20})"),
       "{file}: /Crane: layer: integer out of range: 1e+20"},
      {"enum number too big", Level(R"("gear": 1e300)"),
       "{file}: /Level1/MissionAI: Probe.gear: enum value out of range: 1e+300"},
      {"float field beyond a float", Level(R"("LevelTime": -1e300)"),
       "{file}: /Level1/MissionAI: Probe.LevelTime: number out of range: -1e+300"},
      {"position beyond a float",
       Level("", R"(, {"name": "Crane", "transform": {"position": [0, 1e39, 0]}})"),
       "{file}: /Crane: transform.position: number out of range: 1e+39"},
      {"unknown enum name", Level(R"("gear": "Fly")"),
       R"({file}: /Level1/MissionAI: Probe.gear: unknown enum value "Fly")"},
      {"bad record in a list",
       Level(R"("objectives": [{"name": "a", "count": 1}, {"count": "x"}])"),
       "{file}: /Level1/MissionAI: Probe.objectives: [1]: count: expected integer, got string"},
      {"dangling reference", Level(R"("target": "/Level1/Nobody")"),
       R"({file}: /Level1/MissionAI: Probe.target: no object at "/Level1/Nobody")"},
      {"reference to a missing component", Level(R"("peer": "/Crane")", R"(, {"name": "Crane"})"),
       "{file}: /Level1/MissionAI: Probe.peer: object has no Probe"},
      {"relative path in a scene", Level(R"("target": "./Hook")"),
       "{file}: /Level1/MissionAI: Probe.target: no object at \"./Hook\" (relative paths work "
       "inside templates only)"},
      {"unknown event operation",
       Level(R"("onDone": [{"target": "/Level1", "component": "Probe", "op": "Explode"}])"),
       R"({file}: /Level1/MissionAI: Probe.onDone: call 0: Probe has no operation "Explode")"},
      {"event target without the component",
       Level(R"("onDone": [{"target": "/Crane", "component": "Probe", "op": "MissionDone"}])",
             R"(, {"name": "Crane"})"),
       "{file}: /Level1/MissionAI: Probe.onDone: call 0: /Crane has no Probe"},
      {"dangling event target",
       Level(
           R"("onDone": [{"target": "/Level1/Gone", "component": "Probe", "op": "MissionDone"}])"),
       R"({file}: /Level1/MissionAI: Probe.onDone: call 0: no object at "/Level1/Gone")"},
      {"bad template path", Level("", R"(, {"template": "prefabs/Missing.json", "name": "Crane"})"),
       R"({file}: /Crane: template "prefabs/Missing.json": cannot read tests/fixtures/scenes/prefabs/Missing.json)"},
      {"template path leaving the content folder",
       Level("", R"(, {"template": "../../content/prefabs/Crane.json", "name": "Crane"})"),
       R"({file}: /Crane: template "../../content/prefabs/Crane.json": content path ../../content/prefabs/Crane.json has a ".." part; content paths stay inside the content folder)"},
      {"absolute template path", Level(R"("spawn": "/etc/hostname")"),
       R"({file}: /Level1/MissionAI: Probe.spawn: template "/etc/hostname": content path /etc/hostname.json is absolute)"},
      {"bad template field path", Level(R"("spawn": "Missing")"),
       R"({file}: /Level1/MissionAI: Probe.spawn: template "Missing": cannot read tests/fixtures/scenes/prefabs/Missing.json)"},
      {"bad field inside a template", Level("", R"(, {"template": "BadCrane"})"),
       "tests/fixtures/scenes/prefabs/BadCrane.json: /Crane/Boom/Hook: Probe.LevelTime: expected "
       "number, got bool "
       "(template instanced in {file})"},
      {"template instancing itself", Level("", R"(, {"template": "Loop"})"),
       R"(tests/fixtures/scenes/prefabs/Loop.json: /Loop/Loop: template "tests/fixtures/scenes/prefabs/Loop.json" instances itself (template instanced in {file}))"},
      {"override of a missing part",
       Level(
           "",
           R"(, {"template": "Crane", "overrides": [{"path": "Boom/Winch", "component": "Probe", "fields": {}}]})"),
       R"({file}: /Crane: overrides[0]: no object "Boom/Winch" in tests/fixtures/scenes/prefabs/Crane.json)"},
      {"override field of the wrong type",
       Level(
           "",
           R"(, {"template": "Crane", "overrides": [{"path": "Boom/Hook", "component": "Probe", "fields": {"count": 1.5}}]})"),
       "{file}: /Crane/Boom/Hook: Probe.count: expected integer, got number"},
  };
  TempDir tmp;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Clears away what the previous row left, so the counts of live probes, Awake calls and errors
    // below belong to this row alone.
    Engine::Reset();
    Log::ClearHistory();
    Probe::awakes = 0;
    // All rows share one file name, so each row overwrites the file of the one before.
    std::string file = tmp.Write("Bad", r.text);
    std::string expect = r.expect;
    // 6 is the length of "{file}". Each row must contain the placeholder, since otherwise find
    // returns npos and replace throws; only the first one is filled in.
    expect.replace(expect.find("{file}"), 6, file);

    EXPECT_FALSE(SceneManager::LoadScene(file));
    std::string errors = LoggedErrors();
    EXPECT_NE(errors.find(expect), std::string::npos) << errors;
    // LoggedErrors ends each entry with a newline, so one newline means one error: the load stops
    // at the first problem and does not log others that follow from it.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // Nothing half-built stays or ever woke.
    EXPECT_EQ(Probe::live, 0);
    EXPECT_EQ(Probe::awakes, 0);
    EXPECT_FALSE(SceneManager::IsLoaded("Bad"));
  }
}

// Twenty-two templates that each hold two of the next would make four million objects:
// the build stops at its object limit with one error, and nothing of it stays.
TEST_F(SceneTest, TemplatesThatFanOutStopAtTheObjectLimit) {
  TempDir tmp;
  Assets::SetRoot(tmp.dir.string());  // the templates are content; the fixture's teardown resets it
  // Fan0 to Fan20 each hold the next template twice and Fan21 is a single leaf. Level k would have
  // 2^k objects, so a full build would come to 2^22 - 1 = 4,194,303, although only 22 small files
  // are written.
  for (int i = 0; i < 22; ++i) {
    const std::string next = "./Fan" + std::to_string(i + 1) + ".json";
    tmp.Write("Fan" + std::to_string(i),
              i == 21 ? R"({"name": "Leaf"})"
                      : R"({"name": "Fan", "children": [{"template": ")" + next +
                            R"("}, {"template": ")" + next + R"("}]})");
  }
  const std::string file =
      tmp.Write("Bad", R"({"name": "Bad", "objects": [{"template": "./Fan0.json"}]})");
  Log::ClearHistory();
  EXPECT_FALSE(SceneManager::LoadScene(file));
  const std::string errors = LoggedErrors();
  // The limit counts the objects of the whole build. No single file comes near it, so a limit per
  // template would not stop this.
  EXPECT_NE(errors.find("more than 50000 objects in one build"), std::string::npos) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_FALSE(SceneManager::IsLoaded("Bad"));
}

TEST_F(SceneTest, ARejectedLoadLeavesTheLoadedSceneRunning) {
  ASSERT_TRUE(SceneManager::LoadScene(kSite));
  TempDir tmp;
  std::string bad = tmp.Write("Bad", Level(R"("LevelTime": "ten")"));
  // The level is rejected for a wrong field type, which shows only after the JSON itself has been
  // read successfully.
  EXPECT_FALSE(SceneManager::LoadScene(bad));
  // A load normally replaces the current scene, so the old one may be let go only after the new
  // one has been built without errors.
  EXPECT_TRUE(SceneManager::IsLoaded("Site"));
  ASSERT_NE(Get("/Site/Controller"), nullptr);
  EXPECT_TRUE(At("/Site/Controller")->activeInHierarchy());
  // The root of the rejected level had nothing wrong with it, yet it must not turn up next to the
  // running scene.
  EXPECT_EQ(At("/Level1"), nullptr);
}

}  // namespace
