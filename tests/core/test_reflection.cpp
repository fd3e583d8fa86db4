// Reflection, events and JSON records: what scenes, buttons and scripts rely on.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace ws;

namespace {
// The gap before 5 lets the tests tell a value from its position in the list.
enum class Mode { Walk, Drive, Fly = 5 };
}
// Repeats the enumerators with their explicit value, so a change to Mode has to be made here too.
WORKSITE_ENUM(Mode, Walk, Drive, Fly = 5)

namespace {
// The initial values matter: a key missing from the JSON leaves its field at the value given here.
struct Level {
  bool locked = true;
  int stars = 0;
  float best = 0;
  Mode mode = Mode::Walk;
  std::string scratch = "not saved";
  static void Reflect(TypeBuilder<Level>& t) {
    t.Field("locked", &Level::locked);
    t.Field("stars", &Level::stars);
    t.Field("best", &Level::best);
    t.Field("mode", &Level::mode);
    t.Field("scratch", &Level::scratch, kNotSerialized);
  }
};

// Each operation appends a text naming itself and its argument, so a test can tell which overload
// ran and what the argument was converted to.
class Panelish : public Component {
 public:
  std::vector<std::string> calls;
  GameEvent onShow;
  void PlayLevel() { calls.push_back("PlayLevel()"); }
  void PlayLevelAt(int n) { calls.push_back("PlayLevel(" + std::to_string(n) + ")"); }
  void Wait(float s) { calls.push_back("Wait(" + std::to_string(s) + ")"); }
  void Attach(Transform* t) {
    calls.push_back("Attach(" + (t ? t->gameObject().name : "null") + ")");
  }
  static void Reflect(TypeBuilder<Panelish>& t) {
    t.Field("onShow", &Panelish::onShow);
    t.Op("PlayLevel", &Panelish::PlayLevel);
    // Two operations share one name. The C++ methods are named differently, and the lookup tells
    // them apart by whether an argument is given.
    t.Op("PlayLevel", &Panelish::PlayLevelAt);
    t.Op("Wait", &Panelish::Wait);
    t.Op("Attach", &Panelish::Attach);
    // An operation can also be a lambda that takes the component, with no method behind it.
    t.Op("Clear", [](Panelish& p) { p.calls.push_back("Clear()"); });
  }
};

// A component that cannot work without its joint and its axis name.
class Jointed : public Component {
 public:
  Ref<Transform> joint;
  std::string axis;
  Ref<Transform> projector;  // optional, but needed when `position` is set
  Ref<Transform> position;   // optional
  static void Reflect(TypeBuilder<Jointed>& t) {
    // kRequired looks at one field on its own. A need that depends on another field takes a rule,
    // which sees the whole component and appends its own text to the problems.
    t.Check([](const Jointed& j, std::vector<std::string>& problems) {
      if (j.position && !j.projector)
        problems.push_back("projector: required reference is empty (position is set)");
    });
    t.Field("joint", &Jointed::joint, kRequired);
    t.Field("axis", &Jointed::axis, kRequired);
    t.Field("projector", &Jointed::projector);
    t.Field("position", &Jointed::position);
  }
};

struct ReflectionTest : ::testing::Test {
  void SetUp() override {
    // Paths such as "/Hook" and "/Crane" name root objects, so each test starts from a fresh scene
    // without the objects of the test before.
    Engine::Reset();
    SceneManager::CreateScene("Test");
  }
};
}  // namespace

WORKSITE_RECORD(Level)
WORKSITE_COMPONENT(Panelish)
WORKSITE_COMPONENT(Jointed)

TEST_F(ReflectionTest, RecordsWriteCompactlyInFieldOrderAndReadLeniently) {
  Level l;
  l.locked = false;
  l.best = 2.2f;
  l.mode = Mode::Fly;
  // Fields left at their defaults are written too, the enum goes out by name rather than as 5, and
  // 2.2f prints as 2.2, not with the extra digits it has as a double.
  EXPECT_EQ(JsonUtility::ToJson(l), R"({"locked":false,"stars":0,"best":2.2,"mode":"Fly"})");

  struct Row {
    const char* text;
    bool ok;
    bool locked;
    int stars;
    Mode mode;
  };
  const Row rows[] = {
      {R"({"locked":false})", true, false, 0, Mode::Walk},
      {R"({"stars":3,"unknown":[1,2]})", true, true, 3, Mode::Walk},
      {R"({"mode":7})", true, true, 0, static_cast<Mode>(7)},  // kept although outside the enum
      {R"({"mode":"Drive"})", true, true, 0, Mode::Drive},
      {R"({"locked":"no"})", false, true, 0, Mode::Walk},
      {R"({"stars":1.5})", false, true, 0, Mode::Walk},
      {R"(not json)", false, true, 0, Mode::Walk},
  };
  // Unknown keys are skipped, but a value of the wrong kind fails the read, as does 1.5 for an
  // int. In these failing rows the record still holds its defaults.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    Level in;
    std::string err;
    EXPECT_EQ(JsonUtility::FromJson(r.text, in, err), r.ok) << err;
    // The error text is filled exactly when the read fails.
    EXPECT_EQ(r.ok, err.empty());
    EXPECT_EQ(in.locked, r.locked);
    EXPECT_EQ(in.stars, r.stars);
    EXPECT_EQ(in.mode, r.mode);
  }
}

TEST_F(ReflectionTest, OverloadsArePickedByArgument) {
  GameObject* go = GameObject::Create("Menu");
  auto* p = go->AddComponent<Panelish>();
  // The object that the "/Hook" argument of Attach is resolved to.
  GameObject::Create("Hook");
  const TypeInfo& t = TypeRegistry::Of<Panelish>();
  struct Row {
    const char* op;
    Value arg;
    bool hasArg;
    const char* call;
  };
  const Row rows[] = {
      {"PlayLevel", {}, false, "PlayLevel()"},
      {"PlayLevel", Value(3), true, "PlayLevel(3)"},
      {"PlayLevel", Value(4.0), true, "PlayLevel(4)"},
      {"Wait", Value(1), true, "Wait(1.000000)"},
      {"Attach", Value("/Hook"), true, "Attach(Hook)"},
      {"Clear", {}, false, "Clear()"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.call);
    // A null pointer asks for the overload without an argument, so PlayLevel finds PlayLevel() for
    // null and PlayLevelAt for Value(3). The whole number 4.0 is accepted as the int 4, and the
    // int 1 is passed to Wait as a float, which std::to_string prints as 1.000000.
    const OperationInfo* op = t.FindOperation(r.op, r.hasArg ? &r.arg : nullptr);
    ASSERT_NE(op, nullptr);
    std::string err;
    ASSERT_TRUE(op->call(p, r.arg, err)) << err;
    EXPECT_EQ(p->calls.back(), r.call);
  }
}

TEST_F(ReflectionTest, EventsRunPersistentCallsThenListenersOverASnapshot) {
  GameObject* go = GameObject::Create("Menu");
  auto* p = go->AddComponent<Panelish>();
  std::string err;
  Value calls =
      ParseJson(R"([{"target":"/Menu","component":"Panelish","op":"PlayLevel","arg":2}])").value;
  // Setting the field from data fills the event's persistent calls, which are kept apart from the
  // listeners added in code below.
  ASSERT_TRUE(TypeRegistry::Of<Panelish>().FindField("onShow")->set(p, calls, nullptr, err)) << err;

  std::vector<std::string> order;
  // Captured by reference, since the listener needs its own id, which is known only after
  // AddListener returns.
  int first = 0;
  first = p->onShow.AddListener([&] {
    order.push_back("first");
    p->onShow.RemoveListener(first);
  });
  p->onShow.AddListener([&] {
    order.push_back("second");
    p->onShow.RemoveAllListeners();
  });
  p->onShow.AddListener([&] { order.push_back("third"); });
  // The first listener removes itself and the second removes all of them, yet the third still
  // runs, because this call goes through the list as it stood at the start.
  p->onShow.Invoke();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(p->calls, std::vector<std::string>{"PlayLevel(2)"});
  order.clear();
  p->onShow.Invoke();  // run-time listeners are gone, the persistent call stays
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(p->calls.size(), 2u);
}

TEST_F(ReflectionTest, EventDataNamingAMissingOperationIsRejected) {
  GameObject* go = GameObject::Create("Menu");
  auto* p = go->AddComponent<Panelish>();
  std::string err;
  Value calls = ParseJson(R"([{"target":"/Menu","component":"Panelish","op":"Nope"}])").value;
  // The operation name is checked when the data is set, so a misspelled name shows up at once and
  // not when the event is invoked.
  EXPECT_FALSE(TypeRegistry::Of<Panelish>().FindField("onShow")->set(p, calls, nullptr, err));
  EXPECT_NE(err.find("no operation \"Nope\""), std::string::npos) << err;
}

TEST_F(ReflectionTest, CallbackListsKeepDuplicateSubscriptions) {
  CallbackList<int> list;
  int sum = 0;
  // The same callable is subscribed twice and counts twice: 2 + 2 = 4. Unsubscribing one handle
  // removes one subscription, so the next call adds 2 and gives 6.
  auto add = [&](int v) { sum += v; };
  list.Subscribe(add);
  int h = list.Subscribe(add);
  list(2);
  EXPECT_EQ(sum, 4);
  list.Unsubscribe(h);
  list(2);
  EXPECT_EQ(sum, 6);
}

TEST_F(ReflectionTest, EmptyRequiredReferencesAreNamedWithTheObjectPath) {
  GameObject* crane = GameObject::Create("Crane");
  auto* c = crane->AddComponent<Jointed>();
  Log::ClearHistory();
  // Logs one entry per empty field, in the order of the fields in Reflect. An empty string counts
  // as empty just like a null reference.
  EXPECT_FALSE(RequiredSet(*c));
  ASSERT_EQ(Log::History().size(), 2u);
  EXPECT_EQ(Log::History()[0].text, "/Crane Jointed.joint: required reference is empty");
  EXPECT_EQ(Log::History()[1].text, "/Crane Jointed.axis: required reference is empty");

  GameObject* joint = GameObject::Create("Joint");
  c->joint = &joint->transform();
  c->axis = "MCLR";
  EXPECT_TRUE(RequiredSet(*c));
  DestroyImmediate(joint);  // a destroyed target reads as empty again
  EXPECT_EQ(EmptyRequiredFields(*c), std::vector<std::string>{"joint"});
}

TEST_F(ReflectionTest, CheckRulesNameReferencesNeededOnlyWithAFlagSet) {
  GameObject* crane = GameObject::Create("Crane");
  auto* c = crane->AddComponent<Jointed>();
  GameObject* part = GameObject::Create("Part");
  // One part fills both joint and position, so the projector is the only thing left to report.
  c->joint = &part->transform();
  c->axis = "MCLR";
  c->position = &part->transform();
  Log::ClearHistory();
  EXPECT_FALSE(RequiredSet(*c));
  ASSERT_EQ(Log::History().size(), 1u);
  EXPECT_EQ(Log::History()[0].text,
            "/Crane Jointed.projector: required reference is empty (position is set)");
  c->joint = nullptr;
  // The required fields come first and the rule's texts after them, although Reflect adds the rule
  // before the fields. Unlike the log entries, these texts carry no object path.
  EXPECT_EQ(SettingProblems(*c),
            (std::vector<std::string>{"joint: required reference is empty",
                                      "projector: required reference is empty (position is set)"}));
  c->joint = c->projector = &part->transform();
  EXPECT_TRUE(SettingProblems(*c).empty());
}

TEST(Json, NestingPastTheLimitIsRefusedWithItsPlace) {
  struct Row {
    const char* name;
    std::string text;
    std::string error;  // "" when the text parses
  };
  const Row rows[] = {
      {"at the limit", std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'), ""},
      {"one past the limit",
       std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']'),
       "line 1, column 257: nested deeper than 256 levels"},
      {"30,000 deep objects",
       [] {
         std::string t;
         // Each level adds the five characters {"a": to the text, so the 257th brace, the first
         // one too deep, stands at column 256 * 5 + 1 = 1281. With plain brackets it is column
         // 257.
         for (int i = 0; i < 30000; ++i) t += "{\"a\":";
         return t + "1" + std::string(30000, '}');
       }(),
       "line 1, column 1281: nested deeper than 256 levels"},
      {"brackets inside strings do not count", "[\"" + std::string(1000, '[') + "\\\"[\"]", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    JsonParseResult parsed = ParseJson(r.text);
    EXPECT_EQ(parsed.error, r.error);
  }
}

// What the writer gives back reads as the same value (the round trip the fuzzer checks).
TEST(Json, WrittenNumbersReadBackAsTheSameValue) {
  // "-0.0" keeps its sign while "-0" reads as the integer 0. The last number is the largest float,
  // and it is written in the short float form.
  for (const char* text : {"[-0.0,0,-0,0.5,-1e-300,1e300,3.4028234663852886e38]"}) {
    const JsonParseResult first = ParseJson(text);
    ASSERT_TRUE(first.ok()) << first.error;
    const std::string written = ToJson(first.value);
    EXPECT_EQ(written, "[-0.0,0,0,0.5,-1e-300,1e+300,3.4028235e+38]");
    // Writing a second time must change nothing: the written text is already in its final form.
    EXPECT_EQ(ToJson(ParseJson(written).value), written);
  }
}
