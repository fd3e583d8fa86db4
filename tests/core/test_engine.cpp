// Frame-loop semantics the game relies on: callback order, fixed steps from scaled
// time, timed calls and routines in game time, deferred destruction and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace ws;

namespace {
std::vector<std::string> journal;

class Recorder : public Component {
 public:
  std::string label = "r";
  int fixedSteps = 0;
  int updates = 0;
  int pings = 0;
  void Ping() {
    ++pings;
    journal.push_back(label + ".Ping@" + std::to_string(Time::time()));
  }
  static void Reflect(TypeBuilder<Recorder>& t) {
    t.Field("label", &Recorder::label);
    t.Op("Ping", &Recorder::Ping);
  }
  void Awake() override { journal.push_back(label + ".Awake"); }
  void OnEnable() override { journal.push_back(label + ".OnEnable"); }
  void Start() override { journal.push_back(label + ".Start"); }
  void FixedUpdate() override {
    if (fixedSteps++ == 0) journal.push_back(label + ".FixedUpdate");
  }
  void Update() override {
    if (updates++ == 0) journal.push_back(label + ".Update");
  }
  void OnDisable() override { journal.push_back(label + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

// A component with no per-frame callbacks: it must never be called per frame.
class Idle : public Component {};

// Whether an override in a component could call the base callback, which would take it
// off the list of the very callback it overrides.
class Overrider : public Component {
 public:
  template <class Self>
  static constexpr bool CanCallBase() {
    return requires(Self & s) { s.Component::Update(); }
    || requires(Self & s, Collider & c) { s.Component::OnTriggerEnter(c); };
  }

 private:
  void Update() override {}
};

struct EngineTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    journal.clear();
    SceneManager::CreateScene("Test");
  }
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(dt);
  }
};
}  // namespace

WORKSITE_COMPONENT(Recorder)
WORKSITE_COMPONENT(Idle)

TEST_F(EngineTest, LifecycleOrder) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  r->label = "a";  // Awake already ran with the default label
  Frames(1, 0.02f);
  go->SetActive(false);
  Destroy(go);
  Frames(1);
  const std::vector<std::string> expected = {"r.Awake",       "r.OnEnable", "a.Start",
                                             "a.FixedUpdate", "a.Update",   "a.OnDisable",
                                             "a.OnDestroy"};
  EXPECT_EQ(journal, expected);
}

TEST_F(EngineTest, StartRunsBeforeFirstFixedStepEvenWhenAddedMidFrame) {
  GameObject* go = GameObject::Create("A");
  Frames(1);
  go->AddComponent<Recorder>();
  Frames(1, 0.02f);
  ASSERT_GE(journal.size(), 4u);
  EXPECT_EQ(journal[2], "r.Start");
  EXPECT_EQ(journal[3], "r.FixedUpdate");
}

TEST_F(EngineTest, FixedStepsFollowAccumulatedScaledTime) {
  struct Row {
    const char* name;
    float timeScale;
    float dt;
    int frames;
    int steps;
  };
  const Row rows[] = {
      {"one per 0.02 s frame", 1, 0.02f, 10, 10},
      {"accumulates small frames", 1, 0.01f, 10, 5},
      {"half speed", 0.5f, 0.02f, 10, 5},
      {"frozen", 0, 0.02f, 10, 0},
      {"capped delta", 1, 1.0f, 1, 5},  // 1 s frame counts as 0.1 s
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Engine::Reset();
    SceneManager::CreateScene("Test");
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    Time::SetTimeScale(row.timeScale);
    Frames(row.frames, row.dt);
    EXPECT_EQ(r->fixedSteps, row.steps);
    EXPECT_NEAR(Time::unscaledTime(), row.frames * row.dt, 1e-5);
  }
}

TEST_F(EngineTest, TimedCallsRunInGameTimeAndCanBeCancelled) {
  auto* r = GameObject::Create("A")->AddComponent<Recorder>();
  r->Invoke("Ping", 0.5f);
  r->InvokeRepeating("Ping", 1.0f, 1.0f);
  Frames(20);  // 0.33 s
  EXPECT_EQ(r->pings, 0);
  Time::SetTimeScale(0);
  Frames(120);  // 2 s of real time, no game time
  EXPECT_EQ(r->pings, 0);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  Time::SetTimeScale(1);
  Frames(100);  // game time ~2 s: 0.5, 1.0, 2.0
  EXPECT_EQ(r->pings, 3);
  r->CancelInvoke("Ping");
  EXPECT_FALSE(r->IsInvoking("Ping"));
  Frames(120);
  EXPECT_EQ(r->pings, 3);
}

TEST_F(EngineTest, InvokeOfUnknownOperationLogsAndDoesNothing) {
  auto* r = GameObject::Create("A")->AddComponent<Recorder>();
  Log::ClearHistory();
  r->Invoke("Nope", 0);
  Frames(2);
  ASSERT_FALSE(Log::History().empty());
  EXPECT_NE(Log::History().back().text.find("Recorder.Nope"), std::string::npos);
}

namespace {
Routine WaitThenMark(std::vector<std::string>& out, float seconds) {
  out.push_back("begin");
  co_await WaitForSeconds{seconds};
  out.push_back("after wait");
  co_await NextFrame{};
  out.push_back("next frame");
}
Routine RealtimeMark(std::vector<std::string>& out) {
  co_await WaitForSecondsRealtime{0.5f};
  out.push_back("realtime");
}
}  // namespace

TEST_F(EngineTest, RoutinesWaitInGameTimeAndStopWithTheirObject) {
  auto* r = GameObject::Create("A")->AddComponent<Recorder>();
  std::vector<std::string> marks;
  r->StartRoutine(WaitThenMark(marks, 1.0f));
  r->StartRoutine(RealtimeMark(marks));
  EXPECT_EQ(marks, std::vector<std::string>{"begin"});  // ran at once up to its wait
  Time::SetTimeScale(0);
  Frames(60);  // 1 s real time: the game-time wait is frozen, the realtime one is not
  EXPECT_EQ(marks, (std::vector<std::string>{"begin", "realtime"}));
  Time::SetTimeScale(1);
  const double resumed = Time::time();
  while (marks.size() < 3 && Time::time() < resumed + 2) Frames(1);
  EXPECT_EQ(marks.back(), "after wait");
  EXPECT_NEAR(Time::time() - resumed, 1.0, 1.5 / 60);
  Frames(1);
  EXPECT_EQ(marks.back(), "next frame");

  std::vector<std::string> stopped;
  r->StartRoutine(WaitThenMark(stopped, 0.1f));
  r->gameObject().SetActive(false);  // deactivation stops routines
  r->gameObject().SetActive(true);
  Frames(30);
  EXPECT_EQ(stopped, std::vector<std::string>{"begin"});
}

TEST_F(EngineTest, DestroyTakesEffectAtEndOfFrameAndEmptiesHandles) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child");
  child->transform().SetParent(&parent->transform());
  Ref<GameObject> p(parent), c(child);
  Ref<Recorder> comp(child->AddComponent<Recorder>());
  Destroy(parent);
  EXPECT_TRUE(p);  // still there until the frame ends
  EXPECT_TRUE(p->IsDestroying());
  Frames(1);
  EXPECT_FALSE(p);
  EXPECT_FALSE(c);
  EXPECT_FALSE(comp);
  EXPECT_EQ(GameObject::Find("Child"), nullptr);

  GameObject* now = GameObject::Create("Now");
  Ref<GameObject> n(now);
  DestroyImmediate(now);
  EXPECT_FALSE(n);
}

TEST_F(EngineTest, AnOverrideCannotCallTheBaseCallback) {
  // Checked by the compiler: the marking base callbacks are private to Component.
  static_assert(!Overrider::CanCallBase<Overrider>());
  EXPECT_FALSE(Overrider::CanCallBase<Overrider>());
}

TEST_F(EngineTest, ComponentsWithoutFrameCallbacksLeaveTheLists) {
  using Sizes = Engine::CallbackListSizes;
  auto sizes = [] {
    Sizes s = Engine::Get().callbackListSizes();
    return std::vector<size_t>{s.fixedUpdate, s.update, s.lateUpdate};
  };
  const std::vector<size_t> empty = sizes();
  auto* idle = GameObject::Create("A")->AddComponent<Idle>();
  Frames(3, 0.02f);
  // Each base callback ran once, marked itself unused and took the component off its list.
  EXPECT_TRUE(idle->isActiveAndEnabled());
  EXPECT_EQ(sizes(), empty);
  // A component stays on the lists of the callbacks it overrides, and only on those.
  auto* r = GameObject::Create("B")->AddComponent<Recorder>();
  Frames(3, 0.02f);
  EXPECT_EQ(r->updates, 3);
  EXPECT_EQ(r->fixedSteps, 3);
  EXPECT_EQ(sizes(), (std::vector<size_t>{empty[0] + 1, empty[1] + 1, empty[2]}));
  // Disabled, it leaves them; enabled again, it is back.
  r->SetEnabled(false);
  EXPECT_EQ(sizes(), empty);
  r->SetEnabled(true);
  Frames(1, 0.02f);
  EXPECT_EQ(sizes(), (std::vector<size_t>{empty[0] + 1, empty[1] + 1, empty[2]}));
}
