// Trigger and collision callbacks as the game sees them: what reports, when, to whom,
// and what ends a contact silently.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Value.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace ws;

namespace {

// Writes one line per callback: "<step> enter <other name>", "<step> center <tag>", ...
class ContactLog : public Component {
 public:
  // Shared by all logs, so lines written on different objects carry comparable step numbers.
  static inline int step = 0;
  std::vector<std::string> lines;
  // The spaces on both sides keep "enter" from matching "center" and "exit" from matching "cexit":
  // "7 center Ground" holds no " enter ". An object name or tag with spaces around such a word
  // would be miscounted.
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.find(" " + what + " ") != std::string::npos) ++n;
    return n;
  }
  void OnTriggerEnter(Collider& o) override { Add("enter", o.gameObject().name); }
  void OnTriggerStay(Collider& o) override { Add("stay", o.gameObject().name); }
  void OnTriggerExit(Collider& o) override { Add("exit", o.gameObject().name); }
  void OnCollisionEnter(const Collision& c) override { Add("center", c.gameObject->tag); }
  void OnCollisionExit(const Collision& c) override { Add("cexit", c.gameObject->tag); }

 private:
  // The tests parse this format: the leading number is read with stoi, and the text after the last
  // space is taken as the other side's name or tag.
  void Add(const char* what, const std::string& other) {
    lines.push_back(std::to_string(step) + " " + what + " " + other);
  }
};

struct PhysicsContacts : ::testing::Test {
  // Table tests also call this at the start of each row, so a row begins with a fresh scene and
  // step 0. Object pointers from the previous row must not be used after it.
  void SetUp() override {
    Engine::Reset();
    // Settings applied by code outlast Engine::Reset, so without this call an ignored layer pair
    // would carry over into later tests.
    Physics::ResetSettings();
    SceneManager::CreateScene("Test");
    ContactLog::step = 0;
  }
  // One fixed step per frame.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      // Counted before the frame runs, so callbacks fired in the first frame are logged as step 1.
      ++ContactLog::step;
      Engine::Get().RunFrame(0.02f);
    }
  }
  // The kinematic flag has no effect unless body is true. Each box gets its own ContactLog, so
  // both sides of a contact can be checked.
  GameObject* Box(const char* name, Vector3 at, Vector3 size, bool trigger, bool body,
                  bool kinematic = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* c = go->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    if (body) go->AddComponent<Rigidbody>()->isKinematic = kinematic;
    go->AddComponent<ContactLog>();
    return go;
  }
};

WORKSITE_COMPONENT(ContactLog)

TEST_F(PhysicsContacts, FallingBodyInTriggerEntersStaysEveryStepAndEndsByRule) {
  struct Row {
    const char* name;
    std::function<void(GameObject& body)> end;  // applied while resting inside
    // True when ending the contact this way must report an exit; the other ways end it silently.
    bool exit;
    std::function<void(GameObject& body)> resume;  // nullptr: none
  };
  const Row rows[] = {
      {"leaves",
       [](GameObject& b) {
         b.transform().SetPosition({10, 10, 10});
       },
       true, nullptr},
      {"collider disabled", [](GameObject& b) { b.GetComponent<BoxCollider>()->SetEnabled(false); },
       false, [](GameObject& b) { b.GetComponent<BoxCollider>()->SetEnabled(true); }},
      {"object deactivated", [](GameObject& b) { b.SetActive(false); }, false,
       [](GameObject& b) { b.SetActive(true); }},
      {"object destroyed", [](GameObject& b) { Destroy(&b); }, false, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, false, false);
    // The ground's top is at y = 0 and the zone spans y 0 to 2. The crate starts with its
    // underside at 5.5, outside the zone, and rests spanning 0 to 1, wholly inside.
    GameObject* zone = Box("Zone", {0, 1, 0}, {4, 2, 4}, true, false);
    GameObject* body = Box("Crate", {0, 6, 0}, {1, 1, 1}, false, true);
    auto* zoneLog = zone->GetComponent<ContactLog>();
    Steps(150);  // falls in and comes to rest on the ground, inside the zone
    // Fatal on failure, because lines.front() below needs at least one line.
    ASSERT_EQ(zoneLog->Count("enter"), 1);
    EXPECT_EQ(body->GetComponent<ContactLog>()->Count("enter"), 1);
    // Stay on every step after the entering one.
    const int enteredAt = std::stoi(zoneLog->lines.front());
    // The entering step itself logs no stay. Had the crate entered at step 43, then by step 150
    // there would be 107 stays.
    EXPECT_EQ(zoneLog->Count("stay"), ContactLog::step - enteredAt);
    r.end(*body);
    // Taken after the contact is ended but before the next step, so a single further stay would
    // break the comparison below. The destroyed crate is not touched again, as its row has no
    // resume.
    const int stays = zoneLog->Count("stay");
    Steps(5);
    EXPECT_EQ(zoneLog->Count("exit"), r.exit ? 1 : 0);
    EXPECT_EQ(zoneLog->Count("stay"), stays);
    if (r.resume) {
      r.resume(*body);
      Steps(3);
      // A silent end still forgets the pair, so bringing the collider back counts as a new entry
      // although the crate was inside all along.
      EXPECT_EQ(zoneLog->Count("enter"), 2);
      EXPECT_EQ(zoneLog->Count("exit"), 0);
    }
  }
}

TEST_F(PhysicsContacts, TriggerReportsOnlyWhenOneSideHasABody) {
  struct Row {
    const char* name;
    bool body, kinematic, triggerHasBody;
    int enters;
  };
  const Row rows[] = {
      {"static collider in static trigger", false, false, false, 0},
      {"kinematic body in static trigger", true, true, false, 1},
      {"static collider in kinematic trigger", false, false, true, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    // The zone's body, when it has one, is kinematic, so gravity does not pull it away from the
    // thing.
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true, r.triggerHasBody, true);
    Box("Thing", {0.5f, 0, 0}, {1, 1, 1}, false, r.body, r.kinematic);
    Steps(5);
    EXPECT_EQ(zone->GetComponent<ContactLog>()->Count("enter"), r.enters);
  }
}

TEST_F(PhysicsContacts, CollisionEnterAndExitNameTheOtherSidesTag) {
  GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, false, false);
  ground->tag = "Ground";
  GameObject* crate = Box("Crate", {0, 2, 0}, {1, 1, 1}, false, true);
  crate->tag = "Load";
  Steps(80);
  auto* crateLog = crate->GetComponent<ContactLog>();
  auto* groundLog = ground->GetComponent<ContactLog>();
  ASSERT_EQ(crateLog->Count("center"), 1);
  EXPECT_EQ(crateLog->lines.front().substr(crateLog->lines.front().rfind(' ') + 1), "Ground");
  ASSERT_EQ(groundLog->Count("center"), 1);
  EXPECT_NE(groundLog->lines.front().find("Load"), std::string::npos);
  // Settling on the ground does not end the contact.
  EXPECT_EQ(crateLog->Count("cexit"), 0);
  // Scenario scripts read the same state from the dump.
  const std::string dump = Physics::Dump();
  EXPECT_NE(dump.find("body /Crate dynamic mass=1"), std::string::npos) << dump;
  EXPECT_NE(dump.find("contact collision /Ground /Crate"), std::string::npos) << dump;
  // At 8 m/s upward the crate is about 1.4 m up and still rising after 10 steps (0.2 s), so it
  // cannot land again and add a second contact.
  crate->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
  Steps(10);
  EXPECT_EQ(crateLog->Count("cexit"), 1);
  EXPECT_EQ(groundLog->Count("cexit"), 1);
}

TEST_F(PhysicsContacts, LayerMatrixSilencesIgnoredPairs) {
  LayerMask::SetLayerName(8, "Load");
  // The pair gives one layer by name and the other by number, so layer 8 is named first.
  Physics::ApplySettings(ParseJson(R"({"ignoreCollisions": [["Load", 0]]})").value, "test");
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true, false);
  GameObject* crate = Box("Crate", {0, 0, 0}, {1, 1, 1}, false, true);
  // Without gravity the crate stays at the zone's centre, which leaves the layer as the one thing
  // that changes between the two checks.
  crate->GetComponent<Rigidbody>()->useGravity = false;
  crate->layer = 8;
  Steps(3);
  EXPECT_EQ(zone->GetComponent<ContactLog>()->Count("enter"), 0);
  // The boxes already overlap, so the changed layer alone must produce the enter.
  crate->layer = 0;
  Steps(3);
  EXPECT_EQ(zone->GetComponent<ContactLog>()->Count("enter"), 1);
}

}  // namespace

namespace {

// Uses trigger entry only: the other contact callbacks are the base ones.
class EnterOnly : public Component {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
};
WORKSITE_COMPONENT(EnterOnly)

TEST_F(PhysicsContacts, ListenersAddedLaterHearContactsAlreadyGoing) {
  struct Row {
    const char* name;
    bool onChildCollider;  // the crate's collider sits on a child of the body's object
    bool logOnZone;        // else on the crate's body object
  };
  const Row rows[] = {
      {"zone", false, true},
      {"body object", false, false},
      {"body object of a child collider", true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    GameObject* zone = GameObject::Create("Zone");
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    zone->GetComponent<BoxCollider>()->size = {4, 4, 4};
    zone->AddComponent<EnterOnly>();
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<Rigidbody>()->useGravity = false;
    // The object that carries the crate's collider: the crate itself, or a child whose collider
    // belongs to the crate's body.
    GameObject* shape = crate;
    if (r.onChildCollider) {
      shape = GameObject::Create("Shape");
      shape->transform().SetParent(&crate->transform());
    }
    shape->AddComponent<BoxCollider>();
    Steps(5);  // inside, with no one using stays
    auto* enterOnly = zone->GetComponent<EnterOnly>();
    EXPECT_EQ(enterOnly->enters, 1);
    EXPECT_FALSE(enterOnly->UsesContactCallback(Component::kTriggerStay));
    EXPECT_TRUE(enterOnly->UsesContactCallback(Component::kTriggerEnter));

    auto* log = (r.logOnZone ? zone : crate)->AddComponent<ContactLog>();
    Steps(3);
    // A late listener gets a stay on each step after it is added, but the enter it missed is not
    // replayed.
    EXPECT_EQ(log->Count("stay"), 3);
    EXPECT_EQ(log->Count("enter"), 0);
    // The zone is told of the object holding the collider, while the crate's side is told of the
    // zone. In the first row the last line is "8 stay Crate", after 5 + 3 steps.
    const std::string other = r.logOnZone ? shape->name : "Zone";
    EXPECT_EQ(log->lines.back(), std::to_string(ContactLog::step) + " stay " + other);
    crate->transform().SetPosition({20, 0, 0});
    Steps(2);
    EXPECT_EQ(log->Count("exit"), 1);
    EXPECT_EQ(enterOnly->enters, 1);
  }
}

}  // namespace

namespace {

// A resting body's trigger still notices a collider without a body that appears inside
// it: nothing moves, yet the pair is new.
TEST_F(PhysicsContacts, ColliderAppearingInsideRestingBodysTriggerEnters) {
  struct Row {
    const char* name;
    bool createdDisabled;  // else created only once the body rests
  };
  const Row rows[] = {{"created inside", false}, {"enabled inside", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, false, false);
    GameObject* crate = Box("Crate", {0, 0.6f, 0}, {1, 1, 1}, false, true);
    GameObject* sensor = Box("Sensor", {0, 2, 0}, {4, 2, 4}, true, false);  // above the ground
    // As a child without its own Rigidbody, the sensor acts as a trigger of the crate's body, yet
    // its callbacks are read from the log on the sensor itself.
    sensor->transform().SetParent(&crate->transform());
    GameObject* thing = nullptr;
    if (r.createdDisabled) {
      // Spans x 0.75 to 1.25, beside the crate, which ends at x = 0.5, and within the sensor.
      thing = Box("Thing", {1, 2, 0}, {0.5f, 0.5f, 0.5f}, false, false);
      thing->GetComponent<BoxCollider>()->SetEnabled(false);
    }
    Steps(150);
    // The case depends on sleep: with an awake body, the ordinary per-step work could find the new
    // pair.
    ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
    auto* log = sensor->GetComponent<ContactLog>();
    ASSERT_EQ(log->Count("enter"), 0);
    if (thing)
      thing->GetComponent<BoxCollider>()->SetEnabled(true);
    else
      thing = Box("Thing", {1, 2, 0}, {0.5f, 0.5f, 0.5f}, false, false);
    Steps(4);
    EXPECT_EQ(log->Count("enter"), 1);
    EXPECT_EQ(thing->GetComponent<ContactLog>()->Count("enter"), 1);
    // Of the four steps, the first gives the enter and the other three a stay each.
    EXPECT_EQ(log->Count("stay"), 3);
    // Disabling ends the contact silently here too, even with the body at rest: no exit, and the
    // stay count remains 3.
    thing->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(3);
    EXPECT_EQ(log->Count("exit"), 0);
    EXPECT_EQ(log->Count("stay"), 3);
  }
}

}  // namespace
