// Bodies as machines and loads use them: removed and added again at run time, colliders
// riding on an ancestor's body, code-moved transforms, and the rope under a 100 kg load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRope.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FrameInput.h"
#include "platform/render/Graphics.h"
#include "platform/render/headless/HeadlessBackend.h"

using namespace ws;

namespace {

struct PhysicsBodies : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    SceneManager::CreateScene("Test");
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(0.02f);
  }
  GameObject* Crate(const char* name, Vector3 at, bool body = true) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>();
    if (body) go->AddComponent<Rigidbody>();
    return go;
  }
};

TEST_F(PhysicsBodies, RemovedBodyLeavesObjectInPlaceAndNewBodyStartsThere) {
  GameObject* crate = Crate("Crate", {0, 50, 0});
  Steps(25);
  const Vector3 falling = crate->transform().position();
  ASSERT_LT(falling.y, 49);
  Destroy(crate->GetComponent<Rigidbody>());
  Steps(20);
  EXPECT_EQ(crate->transform().position(), falling);  // a static collider now
  auto* rb = crate->AddComponent<Rigidbody>();
  rb->mass = 40;
  Steps(1);
  const Vector3 after = crate->transform().position();
  EXPECT_NEAR(after.x, falling.x, 1e-5f);
  EXPECT_LT(after.y, falling.y);          // falls again ...
  EXPECT_GT(after.y, falling.y - 0.01f);  // ... from rest, where it was
  EXPECT_NEAR(rb->position().y, after.y, 1e-5f);
}

TEST_F(PhysicsBodies, ChildWithoutBodyRidesOnAncestorBodyUntilReleased) {
  GameObject* ground = Crate("Ground", {0, -0.5f, 0}, false);
  ground->GetComponent<BoxCollider>()->size = {40, 1, 40};
  GameObject* hook = Crate("Hook", {0, 10, 0});
  hook->GetComponent<Rigidbody>()->useGravity = false;
  GameObject* load = Crate("Load", {3, 0.5f, 0});
  Steps(5);
  // Picked up: the load loses its body and hangs under the hook.
  Destroy(load->GetComponent<Rigidbody>());
  Steps(1);
  load->transform().SetParent(&hook->transform());
  load->transform().SetLocalPosition({0, -1.5f, 0});
  Steps(1);
  EXPECT_EQ(load->GetComponent<BoxCollider>()->attachedRigidbody(),
            hook->GetComponent<Rigidbody>());
  hook->GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
  Steps(50);
  // The hook carried the load along (1 s at 2 m/s), the load still 1.5 m below.
  EXPECT_NEAR(hook->transform().position().x, 2, 0.05f);
  EXPECT_NEAR(load->transform().position().x, hook->transform().position().x, 1e-3f);
  EXPECT_NEAR(load->transform().position().y, hook->transform().position().y - 1.5f, 1e-3f);
  // Released with a body of its own: it falls to the ground while the hook flies on.
  load->transform().SetParent(nullptr);
  load->AddComponent<Rigidbody>();
  Steps(150);
  EXPECT_NEAR(load->transform().position().y, 0.5f, 0.05f);
  EXPECT_GT(hook->transform().position().y, 9.9f);
}

TEST_F(PhysicsBodies, TransformWrittenByCodeTeleportsAndKeepsVelocity) {
  GameObject* crate = Crate("Crate", {0, 0, 0});
  auto* rb = crate->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity({1, 0, 0});
  Steps(10);
  crate->transform().SetPosition({100, 5, 0});
  Steps(10);
  EXPECT_NEAR(crate->transform().position().x, 100.2f, 1e-3f);
  EXPECT_NEAR(crate->transform().position().y, 5, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
}

TEST_F(PhysicsBodies, RopeExtendsToItsLimitsAndCarriesHeavyLoadFor60Seconds) {
  GameObject* crane = GameObject::Create("Crane");
  crane->transform().SetPosition({0, 30, 0});
  GameObject* tip = GameObject::Create("Tip");
  tip->transform().SetParent(&crane->transform());
  tip->transform().SetLocalPosition({0, 0, 0});
  GameObject* hook = Crate("Hook", {0, 25, 0});
  auto* body = hook->GetComponent<Rigidbody>();
  body->mass = 100;
  auto* rope = crane->AddComponent<PhysicsRope>();
  rope->topAnchor = &tip->transform();
  rope->load = body;
  rope->loadAnchor = {0, 0.5f, 0};
  rope->extensibleLength = 12;
  rope->extension = 2;  // built with some extension: base length = 4.5 - 2 = 2.5
  Steps(1);
  ASSERT_NEAR(rope->length, 2.5f, 1e-3f);

  double minSpanSlack = 1e9;
  // 60 s at 0.02 s: pay out at 1 m/s for 20 s, hold, haul in for 20 s, hold; the crane
  // travels back and forth as a trolley would.
  for (int step = 0; step < 3000; ++step) {
    const float t = step * 0.02f;
    if (t < 20)
      rope->Extend(0.02f);
    else if (t >= 30 && t < 50)
      rope->Extend(-0.02f);
    EXPECT_GE(rope->currentExtension(), 0);
    EXPECT_LE(rope->currentExtension(), rope->extensibleLength);
    crane->transform().SetPosition({std::sin(t * 0.3f) * 3, 30, 0});
    Steps(1);
    const Vector3 hookAt = hook->transform().position();
    ASSERT_TRUE(std::isfinite(hookAt.x) && std::isfinite(hookAt.y)) << "t = " << t;
    const float span = glm::distance(tip->transform().position(), hookAt + Vector3(0, 0.5f, 0));
    minSpanSlack = std::min<double>(minSpanSlack, rope->totalLength() + 0.15f - span);
    if (step == 1400) {  // held at full extension
      EXPECT_FLOAT_EQ(rope->currentExtension(), 12);
      EXPECT_NEAR(span, 14.5f, 0.15f);
    }
  }
  EXPECT_FLOAT_EQ(rope->currentExtension(), 0);
  EXPECT_GE(minSpanSlack, 0);  // never stretched by more than 15 cm
  const float span = glm::distance(tip->transform().position(),
                                   hook->transform().position() + Vector3(0, 0.5f, 0));
  EXPECT_NEAR(span, 2.5f, 0.1f);
  EXPECT_LT(glm::length(body->velocity()), 2.0f);
  ASSERT_EQ(rope->points().size(), 31u);
  EXPECT_NEAR(glm::distance(rope->points().front(), tip->transform().position()), 0, 1e-3f);
}

// A winch paying out over a hook that stands on the ground piles up no rope: past
// maxSlack it stops, so hauling in lifts at once. A hook hanging free, even one falling
// behind the winch, is paid out in full.
TEST_F(PhysicsBodies, RopePaysOutNoFurtherOverALoadEndResting) {
  struct Row {
    const char* name;
    float groundY;        // top of the ground under the hook; far below: none
    float maxSlack;       // the rope's limit
    float expectedAtEnd;  // extension after 6 s of paying out 1.5 m/s
    float tolerance;
  };
  const Row rows[] = {
      {"hook on the ground", 24.0f, 1.0f, 2.5f, 0.6f},  // stops about 1 m past touching
      {"no limit", 24.0f, -1.0f, 9.0f, 1e-3f},          // the old behaviour, on request
      {"hanging free", -100.0f, 1.0f, 9.0f, 1e-3f},     // never held back
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    GameObject* ground = Crate("Ground", {0, row.groundY - 0.5f, 0}, false);
    ground->GetComponent<BoxCollider>()->size = {20, 1, 20};
    GameObject* crane = GameObject::Create("Crane");
    crane->transform().SetPosition({0, 30, 0});
    GameObject* hook = Crate("Hook", {0, 25.5f, 0});
    hook->GetComponent<Rigidbody>()->mass = 100;
    auto* rope = crane->AddComponent<PhysicsRope>();
    rope->load = hook->GetComponent<Rigidbody>();
    rope->loadAnchor = {0, 0.5f, 0};
    rope->extensibleLength = 20;
    rope->maxSlack = row.maxSlack;
    Steps(10);  // hangs 4 m under the crane, its bottom 1 m over the ground row's top
    for (int i = 0; i < 300; ++i) {
      rope->Extend(1.5f * 0.02f);
      Steps(1);
    }
    EXPECT_NEAR(rope->currentExtension(), row.expectedAtEnd, row.tolerance);
  }
}

// A helicopter's hoist: the rope leaves a dynamic body that code tilts every step and
// that flies fast; the drawn chain must stay as long as the rope, not whip out or grow.
TEST_F(PhysicsBodies, RopeFromAFlyingBodyTurnedByCodeKeepsItsDrawnLength) {
  GameObject* heli = Crate("Heli", {0, 20, 0});
  auto* body = heli->GetComponent<Rigidbody>();
  body->mass = 1500;
  body->useGravity = false;
  GameObject* point = GameObject::Create("RopePoint");
  point->transform().SetParent(&heli->transform(), false);
  point->transform().SetLocalPosition({0, -0.6f, 0.3f});
  auto* rope = point->AddComponent<PhysicsRope>();
  rope->load = Crate("Hook", {0, 17, 0.3f})->GetComponent<Rigidbody>();
  rope->load->mass = 40;
  rope->length = 2;
  rope->segments = 14;
  float longest = 0;  // drawn length over the rope's length, or the span when taut
  for (int step = 0; step < 600; ++step) {
    const float t = step * 0.02f;
    if (t < 1.5f)
      rope->Extend(3 * 0.02f);  // pay out 4.5 m
    else if (t > 6 && t < 8)
      rope->Extend(-0.06f);  // and haul it in again
    body->AddForce({0, 0, t < 3 ? 15000.0f : -15000.0f});
    heli->transform().SetLocalEulerAngles({10 * std::sin(t * 3), 0, 5 * std::cos(t * 2)});
    Steps(1);
    float drawn = 0;
    const auto& pts = rope->points();
    for (size_t i = 1; i < pts.size(); ++i) drawn += glm::distance(pts[i - 1], pts[i]);
    const float span = glm::distance(pts.front(), pts.back());
    longest = std::max(longest, drawn / std::max(rope->totalLength(), span));
  }
  EXPECT_LT(longest, 1.2f);  // a fast turn may still bend the light chain a little
  EXPECT_NEAR(rope->totalLength(), 2, 1e-4);
}

// Keeps the immediate lines of the frames it is asked to draw.
struct LineRecorder : RenderBackend {
  std::vector<RenderPrimitives::LineItem> lines;
  void DrawFrame(const FrameRequest& r) override {
    lines = r.lines ? *r.lines : std::vector<RenderPrimitives::LineItem>{};
  }
  TexturePtr Capture(const FrameRequest&) override { return nullptr; }
};

// The same lines go to the backend with a window and without one: the headless backend
// takes them and draws nothing.
TEST_F(PhysicsBodies, RopeIsDrawnAsItsSegmentsWhateverTheBackend) {
  struct Row {
    const char* name;
    bool backend, drawLine;
  };
  const Row rows[] = {
      {"drawn", true, true}, {"drawn by another", true, false}, {"headless", false, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    LineRecorder backend;
    Graphics::SetBackend(r.backend ? &backend : nullptr);  // as the runner sets one
    const uint64_t headlessBefore = HeadlessBackend::Shared().framesTaken();
    GameObject* crane = GameObject::Create("Crane");
    crane->transform().SetPosition({0, 10, 0});
    auto* rope = crane->AddComponent<PhysicsRope>();
    rope->load = Crate("Hook", {1, 6, 0})->GetComponent<Rigidbody>();
    rope->segments = 12;
    rope->width = 0.08f;
    rope->color = {1, 0.5f, 0, 1};
    rope->drawLine = r.drawLine;
    Steps(20);
    Graphics::SetBackend(nullptr);
    const size_t expected = r.drawLine ? 12 : 0;
    const std::vector<RenderPrimitives::LineItem>& lines = *Graphics::lastFrame().lines;
    ASSERT_EQ(lines.size(), expected);
    EXPECT_EQ(HeadlessBackend::Shared().framesTaken() - headlessBefore, r.backend ? 0u : 20u);
    EXPECT_EQ(backend.lines.size(), r.backend ? expected : 0);
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto& l = lines[i];
      EXPECT_EQ(l.a, rope->points()[i]);
      EXPECT_EQ(l.b, rope->points()[i + 1]);
      EXPECT_FLOAT_EQ(l.width, 0.08f);
      EXPECT_FLOAT_EQ(l.color.g, 0.5f);
      if (r.backend) {
        EXPECT_EQ(backend.lines[i].a, l.a);
      }
    }
    if (expected) {
      EXPECT_NEAR(glm::distance(lines.front().a, crane->transform().position()), 0, 1e-3f);
      EXPECT_NEAR(
          glm::distance(lines.back().b, rope->load->transform().TransformPoint(rope->loadAnchor)),
          0, 0.01f);
    }
  }
}

// A tumbling crate runs the same with its poses shown blended between frames as without:
// the pose put back after each frame is the one taken off, to the bit, so what is drawn
// never steers what is simulated.
TEST_F(PhysicsBodies, ShowingInterpolatedPosesNeverChangesTheSimulation) {
  std::vector<std::pair<Vector3, Quaternion>> runs[2];
  for (bool interpolate : {false, true}) {
    SCOPED_TRACE(interpolate ? "interpolated" : "not interpolated");
    SetUp();
    GameObject* ground = Crate("Ground", {0, -0.5f, 0}, false);
    ground->transform().SetLocalScale({20, 1, 20});
    GameObject* crate = Crate("Crate", {0, 3, 0});
    crate->transform().SetRotation(EulerToQuaternion({20, 30, 40}));
    auto* rb = crate->GetComponent<Rigidbody>();
    rb->interpolation =
        interpolate ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None;
    Steps(1);
    rb->SetAngularVelocity({4, 7, 3});
    rb->SetVelocity({1, 2, 0});
    for (int frame = 0; frame < 90; ++frame) {
      Engine::Get().RunFrame(0.03f);  // one or two steps a frame, and part of one left
      runs[interpolate].emplace_back(crate->transform().localPosition(),
                                     crate->transform().localRotation());
    }
  }
  ASSERT_EQ(runs[0].size(), runs[1].size());
  for (size_t i = 0; i < runs[0].size(); ++i) {
    ASSERT_EQ(runs[0][i].first, runs[1][i].first) << "frame " << i;
    ASSERT_EQ(runs[0][i].second, runs[1][i].second) << "frame " << i;
  }
}

// Where the watched transforms are when the frame is drawn, and the part of a step
// that game time has run past the last one then.
struct PoseRecorder : RenderBackend {
  std::vector<Transform*> watched;
  std::vector<Vector3> drawn;
  float alpha = 0;
  void DrawFrame(const FrameRequest&) override {
    drawn.clear();
    for (Transform* t : watched) drawn.push_back(t->position());
    alpha = static_cast<float>((Time::time() - Time::fixedTime()) / Time::fixedDeltaTime());
  }
  TexturePtr Capture(const FrameRequest&) override { return nullptr; }
};

// Largest distance seen, in FixedUpdate and Update, between the transform and the body.
class PoseProbe : public Component {
 public:
  float worst = 0;
  void FixedUpdate() override { Check(); }
  void Update() override { Check(); }

 private:
  void Check() {
    if (auto* rb = GetComponent<Rigidbody>())
      worst = std::max(worst, glm::distance(transform().position(), rb->position()));
  }
};
WORKSITE_COMPONENT(PoseProbe)

TEST_F(PhysicsBodies, InterpolatedBodyIsDrawnBetweenItsLastTwoStepPosesOnly) {
  for (bool interpolate : {true, false}) {
    SCOPED_TRACE(interpolate ? "interpolated" : "not interpolated");
    SetUp();
    PoseRecorder backend;
    Graphics::SetBackend(&backend);
    GameObject* crate = Crate("Crate", {0, 50, 0});
    GameObject* look = GameObject::Create("Look");  // a child drawn with it
    look->transform().SetParent(&crate->transform());
    look->transform().SetLocalPosition({0, 1, 0});
    auto* rb = crate->GetComponent<Rigidbody>();
    rb->interpolation =
        interpolate ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None;
    auto* probe = crate->AddComponent<PoseProbe>();
    backend.watched = {&crate->transform(), &look->transform()};
    std::vector<Vector3> stepped;  // the body's pose after each step
    Engine::Get().AddHook(FramePhase::Contacts, [&] { stepped.push_back(rb->position()); });
    int blended = 0;
    for (int frame = 0; frame < 30; ++frame) {
      Engine::Get().RunFrame(0.03f);  // one or two steps a frame, and part of one left
      ASSERT_EQ(backend.drawn.size(), 2u);
      EXPECT_EQ(crate->transform().position(), rb->position());  // physics pose again
      if (stepped.size() < 2) continue;
      const Vector3 last = stepped.back(), before = stepped[stepped.size() - 2];
      const Vector3 expected = interpolate ? glm::mix(before, last, backend.alpha) : last;
      EXPECT_NEAR(glm::distance(backend.drawn[0], expected), 0, 1e-4f) << "frame " << frame;
      EXPECT_NEAR(glm::distance(backend.drawn[1], expected + Vector3(0, 1, 0)), 0, 1e-4f);
      if (glm::distance(backend.drawn[0], last) > 1e-3f) ++blended;
    }
    Graphics::SetBackend(nullptr);
    EXPECT_EQ(probe->worst, 0);
    if (interpolate)
      EXPECT_GT(blended, 10);
    else
      EXPECT_EQ(blended, 0);
  }
}

}  // namespace
