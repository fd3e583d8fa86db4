// Run-time instances: templates at a pose under a parent, the template cache, clones
// with their internal references remapped, and command-line field overrides.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/Instantiate.h"
#include "tests/scene/SceneTestFixture.h"

using namespace ws;
using namespace scenetest;

namespace {

// One distance covers all three axes; the actual position is printed because a distance alone
// would not show which axis is off.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(glm::distance(a, b), 0, 1e-4) << a.x << "," << a.y << "," << a.z;
}
// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
  // For unit quaternions this dot product is the cosine of half the angle between them, so the
  // tolerance of 1e-4 lets rotations up to about 1.6 degrees apart pass.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1, 1e-4);
}

TEST_F(SceneTest, TemplateInstancesArePlacedAtTheirPoseAndWakeThere) {
  ASSERT_TRUE(SceneManager::LoadScene(kSite)) << LoggedErrors();
  // A turned, scaled parent makes world and local poses differ.
  GameObject* yard = GameObject::Create("Yard");
  // If a pose were taken as local to this parent, (1, 2, 3) would end up scaled by 2, turned and
  // moved by 10. The posed rows expect it unchanged, because a pose passed to Instantiate is in
  // world space.
  yard->transform().SetPosition({10, 0, 0});
  yard->transform().SetRotation(EulerToQuaternion({0, 90, 0}));
  yard->transform().SetLocalScale({2, 2, 2});
  const Vector3 pos(1, 2, 3);
  const Quaternion rot = EulerToQuaternion({0, 45, 0});

  struct Row {
    const char* name;
    Transform* parent;
    bool posed;
    Vector3 worldPosition;  // of the instance's root
    Quaternion worldRotation;
  };
  // Without a pose the template's own local pose counts. The crane's root has none to speak of, so
  // the last row expects exactly the yard's position and rotation.
  const Row rows[] = {
      {"at a pose, at the root", nullptr, true, pos, rot},
      {"at a pose, under a parent", &yard->transform(), true, pos, rot},
      {"template pose, under a parent",
       &yard->transform(),
       false,
       {10, 0, 0},
       EulerToQuaternion({0, 90, 0})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The loaded site and the earlier rows have already woken probes, so only the difference is
    // checked.
    int awakesBefore = Probe::awakes;
    GameObject* crane =
        r.posed ? Instantiate("Crane", pos, rot, r.parent) : Instantiate("Crane", r.parent);
    ASSERT_NE(crane, nullptr) << LoggedErrors();
    EXPECT_EQ(crane->name, "Crane");
    EXPECT_EQ(crane->transform().parent(), r.parent);
    EXPECT_EQ(crane->scene(), SceneManager::GetActiveScene());
    ExpectNear(crane->transform().position(), r.worldPosition);
    ExpectSameRotation(crane->transform().rotation(), r.worldRotation);
    // Awake saw the template's data; relative references point into this instance.
    EXPECT_TRUE(crane->activeInHierarchy());
    // A crane holds two probes, one on its root and one on Boom/Hook.
    EXPECT_EQ(Probe::awakes, awakesBefore + 2);
    Probe* root = crane->GetComponent<Probe>();
    Transform* hook = crane->transform().Find("Boom/Hook");
    ASSERT_NE(hook, nullptr);
    // The value was noted inside Awake, so 3 shows that the template's fields were filled in
    // before the object woke; a default probe would have noted 0.
    EXPECT_EQ(root->levelTimeAtAwake, 3);
    EXPECT_EQ(root->target.get(), &hook->gameObject());
    EXPECT_EQ(hook->GetComponent<Probe>()->peer.get(), root);
    root->onDone.Invoke();
    // Exactly one call is expected in each row. If instances shared an event target, the hook of
    // one crane would collect the calls of the others.
    EXPECT_EQ(hook->GetComponent<Probe>()->calls, std::vector<std::string>{"MissionDone"});
  }
  // A template field of a scene object instances the same way.
  GameObject* spawned =
      Instantiate(Get("/Site/Controller")->spawn, {0, 0, 7}, Quaternion(1, 0, 0, 0));
  ASSERT_NE(spawned, nullptr);
  // The pose applies here too, although the template comes from a field instead of a name.
  ExpectNear(spawned->transform().position(), {0, 0, 7});
}

TEST_F(SceneTest, TemplateFilesAreReadOnce) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("worksite_tpl_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "prefabs");
  // Template names are looked up under the content root, so "Pallet" now means prefabs/Pallet.json
  // in this directory. TearDown sets the root back.
  Assets::SetRoot(dir.string());
  std::string file = (dir / "prefabs" / "Pallet.json").string();
  std::ofstream(file)
      << R"({"name": "Pallet", "components": [{"type": "Probe", "fields": {"count": 4}}]})";
  SceneManager::CreateScene("Yard");

  GameObject* first = Instantiate("Pallet");
  ASSERT_NE(first, nullptr) << LoggedErrors();
  // The file is spoiled on purpose: a second read would now fail, so a second instance with count
  // 4 can only come from the cache. As the two calls spell the name differently, the cache has to
  // go by the file and not by the text given.
  std::ofstream(file) << "not json any more";
  GameObject* second = Instantiate("prefabs/Pallet.json");  // same file, another spelling
  ASSERT_NE(second, nullptr) << LoggedErrors();
  EXPECT_EQ(second->GetComponent<Probe>()->count, 4);

  // With the cache empty the spoiled file is read again, and the same call that worked above now
  // returns null with an error naming the file.
  Template::ClearCache();
  int liveBefore = Probe::live;
  EXPECT_EQ(Instantiate("Pallet"), nullptr);
  EXPECT_NE(LoggedErrors().find(file + ": "), std::string::npos) << LoggedErrors();
  // A failed instance leaves no probe behind, not even for a while.
  EXPECT_EQ(Probe::live, liveBefore);
  std::filesystem::remove_all(dir);
}

TEST_F(SceneTest, ClonesCopyFieldsAndRemapReferencesIntoThemselves) {
  ASSERT_TRUE(SceneManager::LoadScene(kSite)) << LoggedErrors();
  GameObject* original = At("/Site/Crane1");
  Probe* originalRoot = original->GetComponent<Probe>();
  originalRoot->LevelTime = 77;            // the clone copies the current values
  originalRoot->peer = Get("/Site/Boss");  // a reference out of the hierarchy
  // Switched off before cloning, so that the clone's hook can show that the enabled state is
  // copied as well.
  Get("/Site/Crane1/Boom/Hook")->SetEnabled(false);

  GameObject* clone = Instantiate(original, &At("/Site")->transform());
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(clone, original);
  Probe* root = clone->GetComponent<Probe>();
  GameObject* hook = &clone->transform().Find("Boom/Hook")->gameObject();
  Probe* hookProbe = hook->GetComponent<Probe>();

  // Game objects, transforms and probes are all held as Object pointers, so one table can compare
  // identity for every kind of reference.
  struct Row {
    const char* name;
    const Object* actual;
    const Object* expected;
  };
  // References to something inside the crane must lead to the clone's own part. The one to Boss
  // leads outside, so it stays as it is, and the original's references must not move.
  const Row rows[] = {
      {"object reference", root->target.get(), hook},
      {"transform reference", root->anchor.get(), &clone->transform()},
      {"component reference", hookProbe->peer.get(), root},
      {"reference out of the original", root->peer.get(), Get("/Site/Boss")},
      {"original untouched", originalRoot->target.get(), At("/Site/Crane1/Boom/Hook")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.actual, r.expected);
  }
  EXPECT_EQ(root->LevelTime, 77);
  // The copied value was already there when the clone woke.
  EXPECT_EQ(root->levelTimeAtAwake, 77);
  EXPECT_FALSE(hookProbe->enabled());
  EXPECT_EQ(clone->tag, "Machine");
  ExpectNear(hook->transform().localPosition(), {0, -2, 1});

  root->onDone.Invoke();  // the event's target was remapped too
  EXPECT_EQ(hookProbe->calls, std::vector<std::string>{"MissionDone"});
  // The original's hook stays silent; an event copied without remapping would have called it
  // instead of the clone's.
  EXPECT_TRUE(Get("/Site/Crane1/Boom/Hook")->calls.empty());
}

// ---------------------------------------------------------------- field overrides
TEST_F(SceneTest, FieldOverridesParseTheirValueAndRejectWhatDoesNotFit) {
  SceneManager::CreateScene("Yard");
  struct Row {
    const char* key;
    const char* text;
    const char* json;   // the field on a new instance, when accepted
    const char* error;  // part of the error, when rejected
  };
  // The text is tried as JSON first and falls back to plain text, then has to fit the field. So 10
  // becomes the text "10" for label, 5 becomes Reverse for gear, and "fast" is refused for a
  // number.
  const Row rows[] = {
      {"Probe.LevelTime", "42", "42", nullptr},
      {"Probe.label", "hello world", R"("hello world")", nullptr},  // not JSON: a bare string
      {"Probe.label", "10", R"("10")", nullptr},  // JSON, but the field wants text
      {"Probe.gear", "Drive", R"("Drive")", nullptr},
      {"Probe.gear", "5", R"("Reverse")", nullptr},
      {"Probe.objectives", R"([{"name":"x","count":2}])", R"([{"name":"x","count":2}])", nullptr},
      {"Probe.LevelTime", "fast", nullptr, "Probe.LevelTime: expected number, got string"},
      {"Probe.count", "1.5", nullptr, "Probe.count: expected integer, got number"},
      {"Probe.Speed", "1", nullptr, "Probe has no field Speed"},
      {"Rocket.speed", "1", nullptr, "unknown type Rocket"},
      {"Probe.hidden", "1", nullptr, "read-only"},
      {"LevelTime", "1", nullptr, "expected Component.field"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.key) + "=" + r.text);
    // Several rows set the same key, so the override of the row before is dropped first.
    SceneFiles::ClearFieldOverrides();
    std::string error;
    bool ok = SceneFiles::SetFieldOverride(r.key, r.text, error);
    if (r.error) {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(r.error), std::string::npos) << error;
      // A rejected row has no field value to compare, so no instance is made for it.
      continue;
    }
    ASSERT_TRUE(ok) << error;
    // Overrides take effect while objects are built, so a new crane is needed to see this one.
    GameObject* crane = Instantiate("Crane");
    ASSERT_NE(crane, nullptr);
    // Drops the six characters of "Probe.", which each accepted key starts with, leaving the field
    // name.
    std::string field = std::string(r.key).substr(6);
    // Checked on the root and on the hook, because an override is for a component type and not for
    // a single object.
    EXPECT_EQ(FieldJson(crane, "Probe", field), r.json);
    EXPECT_EQ(FieldJson(&crane->transform().Find("Boom/Hook")->gameObject(), "Probe", field),
              r.json);
  }
}

TEST_F(SceneTest, FieldOverridesWinOverSceneDataBeforeObjectsWake) {
  std::string error;
  ASSERT_TRUE(SceneFiles::SetFieldOverride("Probe.LevelTime", "42", error)) << error;
  // No scene is loaded yet, so /Site/Boss does not exist at this point; the path can only be
  // looked up once the objects are built.
  ASSERT_TRUE(SceneFiles::SetFieldOverride("Probe.target", "/Site/Boss", error)) << error;
  ASSERT_TRUE(SceneFiles::SetFieldOverride("Probe.startLevel", "3", error)) << error;
  EXPECT_EQ(Probe::startLevel, 3);  // a static is set at once

  ASSERT_TRUE(SceneManager::LoadScene(kSite)) << LoggedErrors();
  // The file gives these probes different values, such as 90.5 for Controller and 9 for Crane2's
  // hook, which is itself set by a template override. All of them must give way, including the
  // hook that sleeps under an inactive Boom.
  for (const char* path : {"/Site/Controller", "/Site/Crane1", "/Site/Crane1/Boom/Hook",
                           "/Site/Crane2/Boom/Hook", "/Site/Boss"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Get(path)->LevelTime, 42);
    EXPECT_EQ(Get(path)->target.get(), At("/Site/Boss"));
  }
  EXPECT_EQ(Get("/Site/Controller")->levelTimeAtAwake, 42);

  // Instances made later get them too, template instances and clones alike.
  GameObject* crane = Instantiate("Crane", &At("/Site")->transform());
  ASSERT_NE(crane, nullptr);
  EXPECT_EQ(crane->GetComponent<Probe>()->levelTimeAtAwake, 42);
  EXPECT_EQ(crane->GetComponent<Probe>()->target.get(), At("/Site/Boss"));
  // A clone normally copies the current value, which would be 1 here; 42 shows that the override
  // is applied after the copy.
  Get("/Site/Boss")->LevelTime = 1;
  EXPECT_EQ(Instantiate(Get("/Site/Boss"))->LevelTime, 42);
  // SetUp zeroes awakes but not this static, so it is put back by hand for the tests that follow.
  Probe::startLevel = 0;
}

}  // namespace
