// The two slot movers: one object at a time into the next slot along an arc, and a whole
// set at once, staggered by a growing delay.
#include <vector>

#include "game/chores/helpers/MoveToPos.h"
#include "game/chores/helpers/MoveToPosOnebyOne.h"
#include "tests/helpers/HelpersWorld.h"

using namespace helperstest;

namespace {
using MoveToPosOnebyOneTest = HelpersWorld;
using MoveToPosTest = HelpersWorld;
}  // namespace

// Follows one load from the moment it enters the zone to its slot, comparing everything in the
// local space of the slot's parent, where the arc is laid out.
TEST_F(MoveToPosOnebyOneTest, ArcPassesAboveTheMidpointAndLandsInTheSlot) {
  struct Row {
    const char* name;
    float heightoffset;
    bool turnedParent;  // slots under a moved, turned and scaled parent
  };
  const Row rows[] = {
      {"slots at the root", 1, false},
      {"high arc under a turned, scaled parent", 3, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Transform& row = Marker("Row", {0, 0, 0});
    if (r.turnedParent) {
      // Moved, turned and scaled by 2, so local and world values differ and a mix-up of the two
      // spaces cannot pass.
      row.SetPosition({4, 1, -2});
      row.SetEulerAngles({0, 90, 0});
      row.SetLocalScale({2, 2, 2});
    }
    Transform& slot = Marker("Slot", {3, 0.5f, 1}, &row, {0, 45, 0}, {0.5f, 0.5f, 0.5f});
    GameObject* zone = Trigger("Zone", {0, 0, 0});
    auto* mover = zone->AddComponent<MoveToPosOnebyOne>();
    mover->pos = {&slot};
    mover->heightoffset = r.heightoffset;
    // Inside the zone, which reaches 1 unit from the origin on each axis, so the first physics
    // step already reports the contact.
    GameObject* load = Body("Load", {0.3f, 0, 0.2f});
    const Vector3 startWorld = load->transform().position();
    int fired = 0;
    // Recorded inside the listener, because the parent and pose at the moment of the event cannot
    // be read back once the load moves on.
    Transform* parentAtFire = nullptr;
    Vector3 worldAtFire{-1};
    mover->onAnimationComplete.AddListener([&] {
      ++fired;
      parentAtFire = load->transform().parent();
      worldAtFire = load->transform().position();
    });
    Frames(1);            // enters: taken at once
    EXPECT_EQ(fired, 1);  // at the start of the motion
    EXPECT_EQ(mover->counter, 1);
    // With its collider off, the load cannot enter the zone again and use up another slot.
    EXPECT_FALSE(load->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(parentAtFire, &row);
    ExpectNear(worldAtFire, startWorld, 1e-4f);  // re-parented keeping its world pose

    const Vector3 s = slot.localPosition();
    // The load started at the root, so its start is brought into the row's space before the
    // midpoint is taken.
    const Vector3 p = row.InverseTransformPoint(startWorld);
    Vector3 top = (s + p) * 0.5f;
    // The height counts from the slot, not from the midpoint. In the first row the slot is (3,
    // 0.5, 1) and the start (0.3, 0, 0.2), so the top is (1.65, 1.5, 0.6).
    top.y = s.y + r.heightoffset;
    float nearestTop = 1e9f, highest = -1e9f;
    // 60 frames are 1.2 s, enough for the default motion of 1 s to end.
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      const Vector3 at = load->transform().localPosition();
      nearestTop = std::min(nearestTop, glm::length(at - top));
      highest = std::max(highest, at.y);
    }
    EXPECT_LT(nearestTop, 0.1f);  // through the raised midpoint
    EXPECT_NEAR(highest, top.y, 0.15f);
    ExpectNear(load->transform().localPosition(), s, 1e-4f);
    ExpectAngles(load->transform().localEulerAngles(), {0, 45, 0});
    ExpectNear(load->transform().localScale(), {0.5f, 0.5f, 0.5f}, 1e-4f);
    EXPECT_EQ(fired, 1);  // nothing more when the motion ends
  }
}

// Four bricks enter a row of three slots one after the other, while a body with another tag stands
// in the zone throughout.
TEST_F(MoveToPosOnebyOneTest, SlotsFillInOrderAndAFullRowTakesNothingMore) {
  Transform& a = Marker("A", {5, 0, 0});
  Transform& b = Marker("B", {6, 0, 0});
  Transform& c = Marker("C", {7, 0, 0});
  GameObject* zone = Trigger("Zone", {0, 0, 0});
  auto* mover = zone->AddComponent<MoveToPosOnebyOne>();
  mover->OtherTag = "Brick";
  mover->pos = {&a, &b, &c};
  mover->time = 0.5f;
  int fired = 0;
  mover->onAnimationComplete.AddListener([&] { ++fired; });

  GameObject* stranger = Body("Stranger", {0, 0, 0}, "Player");
  std::vector<GameObject*> bricks;
  for (int i = 0; i < 4; ++i) {
    bricks.push_back(Body("Brick", {0.1f * i, 0, 0}, "Brick"));
    Frames(1);
    // The event comes as a motion starts, so it already counts one frame after the entry. It stops
    // at 3: the fourth brick fires nothing.
    EXPECT_EQ(fired, std::min(i + 1, 3)) << "brick " << i;
    // Longer than the motion of 0.5 s, so each brick is in its slot before the next one enters.
    Run(0.6f);
  }
  EXPECT_EQ(mover->counter, 3);
  const Transform* slots[] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) ExpectNear(bricks[i]->transform().position(), slots[i]->position());
  // The fourth: switched off, left where it entered, still at the root.
  EXPECT_FALSE(bricks[3]->GetComponent<BoxCollider>()->enabled());
  ExpectNear(bricks[3]->transform().position(), {0.3f, 0, 0});
  EXPECT_EQ(bricks[3]->transform().parent(), nullptr);
  // Another tag is not touched.
  EXPECT_TRUE(stranger->GetComponent<BoxCollider>()->enabled());
  ExpectNear(stranger->transform().position(), {0, 0, 0});

  // A level event calling Animate on a full row changes nothing either.
  mover->Animate(&stranger->transform());
  // Animate is called directly here, past the tag check, so it is the full row alone that stops
  // it.
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(mover->counter, 3);
}

// The fixture turns gravity off, so it is switched on here for a body that really falls.
TEST_F(MoveToPosOnebyOneTest, AFallingBodyStaysInItsSlotOnceThere) {
  Physics::SetGravity({0, -9.81f, 0});
  Transform& slot = Marker("Slot", {4, 1, 0});
  GameObject* zone = Trigger("Zone", {0, 0, 0});
  auto* mover = zone->AddComponent<MoveToPosOnebyOne>();
  mover->pos = {&slot};
  GameObject* load = Body("Load", {0, 0.5f, 0});
  // Body makes kinematic bodies, which gravity does not move, so the flag is cleared before the
  // first frame.
  load->GetComponent<Rigidbody>()->isKinematic = false;  // dropped into the zone
  Frames(1);
  ASSERT_EQ(mover->counter, 1);
  Run(3);  // the motion takes 1 s; then 2 s more with its collider off
  ExpectNear(load->transform().position(), slot.position(), 1e-3f);
  // The rigidbody is gone, and that is what holds the load: with one, 2 s of free fall would take
  // it almost 20 units down.
  EXPECT_EQ(load->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(MoveToPosTest, StaggeredMotionsAndCompletionOneIncrementAfterTheLast) {
  struct Row {
    const char* name;
    int objects, slots;
    bool otherParent, destroy;
    float completion;  // seconds after Animate
    float lastEnd;     // seconds: the last motion ends
  };
  // Motions start 0.1 s apart and last 1 s. With three, the delays are 0, 0.1 and 0.2, so the last
  // ends at 1.2; the delay then stands at 0.3 and completion comes at 1.3. Objects without a slot
  // add nothing, so four into three gives the same times.
  const Row rows[] = {
      {"three into three, defaults", 3, 3, false, false, 1.3f, 1.2f},
      {"two into three: the third slot stays empty", 2, 3, false, true, 1.2f, 1.1f},
      {"four into three: the fourth stays put", 4, 3, true, true, 1.3f, 1.2f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Transform& rack = Marker("Rack", {10, 0, 0}, nullptr, {0, 90, 0});
    Transform& other = Marker("Other", {0, 5, 0});
    std::vector<Ref<Transform>> slots, objects;
    for (int k = 0; k < r.slots; ++k)
      slots.push_back(&Marker("Slot", {0, 1, static_cast<float>(k)}, &rack, {0, 30, 0}, {2, 2, 2}));
    for (int k = 0; k < r.objects; ++k)
      objects.push_back(&Marker("Box", {static_cast<float>(-k), 0, -3}));
    // Held through a Ref, which turns false once the crate is destroyed; both the listener and the
    // last check rely on that.
    Ref<GameObject> crate = GameObject::Create("Crate");
    GameObject* go = GameObject::Create("Mover");
    auto* mover = go->AddComponent<MoveToPos>();
    mover->pos = slots;
    mover->pickable = objects;
    if (r.otherParent) mover->otherparent = &other;
    if (r.destroy) mover->parent_to_destory = crate.get();
    float completedAt = -1;
    // Advanced only after a frame has run, so the listener records the time at which its frame
    // began, up to 0.02 s early. The tolerance on the completion time covers this.
    float t = 0;
    mover->onAnimationComplete.AddListener([&] {
      completedAt = t;
      EXPECT_TRUE(crate);  // destroyed after the event, not before
    });
    Frames(1);  // started

    mover->Animate();
    const int moving = std::min(r.objects, r.slots);
    for (int k = 0; k < r.objects; ++k) {
      // An object without a slot stays at the root. The others go under otherparent when it is
      // set, and under the slot's own parent if not.
      Transform* expected = k >= r.slots ? nullptr : r.otherParent ? &other : &rack;
      EXPECT_EQ(objects[k]->parent(), expected) << "object " << k;
      ExpectNear(objects[k]->position(), {static_cast<float>(-k), 0, -3});  // world pose kept
    }
    EXPECT_EQ(Logged(LogLevel::Warning, "no slot for"), r.objects > r.slots ? 1 : 0);
    if (r.objects > r.slots) {
      EXPECT_EQ(Logged(LogLevel::Warning, "/Box"), 1);
    }
    // Animate leaves the grown delay in the field: 0.3 after three motions.
    EXPECT_NEAR(mover->delay, 0.1f * moving, 1e-5f);

    std::vector<float> startedAt(r.objects, -1), arrivedAt(r.objects, -1);
    std::vector<Vector3> from(r.objects);
    for (int k = 0; k < r.objects; ++k) from[k] = objects[k]->position();
    // 100 frames are 2 s, well past the latest completion at 1.3 s.
    for (int i = 0; i < 100; ++i) {
      Frames(1);
      t += kFrame;
      for (int k = 0; k < moving; ++k) {
        const Vector3 at = objects[k]->position();
        if (startedAt[k] < 0 && glm::length(at - from[k]) > 1e-4f) startedAt[k] = t;
        const Vector3 local = objects[k]->localPosition();
        // Compared in local space on purpose. Under "Other" at (0, 5, 0), slot 0 with local (0, 1,
        // 0) means world (0, 6, 0), far from the rack where the slot itself stands.
        if (arrivedAt[k] < 0 && glm::length(local - slots[k]->localPosition()) < 1e-4f)
          arrivedAt[k] = t;
      }
    }
    for (int k = 0; k < moving; ++k) {
      SCOPED_TRACE("object " + std::to_string(k));
      // Movement first shows a frame after the delay has run out: object 2 is expected at 0.22 s,
      // give or take a frame.
      EXPECT_NEAR(startedAt[k], 0.1f * k + kFrame, kFrame + 1e-4f);
      EXPECT_NEAR(arrivedAt[k], 1 + 0.1f * k, kFrame + 1e-4f);
      // The slot's local values, in the object's new parent space.
      ExpectAngles(objects[k]->localEulerAngles(), slots[k]->localEulerAngles());
      ExpectNear(objects[k]->localScale(), slots[k]->localScale(), 1e-4f);
    }
    // Tolerance zero: an object without a slot must not move at all.
    for (int k = moving; k < r.objects; ++k) ExpectNear(objects[k]->position(), from[k], 0);
    EXPECT_GE(completedAt, r.lastEnd);
    EXPECT_NEAR(completedAt, r.completion, kFrame + 1e-4f);
    EXPECT_EQ(static_cast<bool>(crate), !r.destroy);
  }
}

// The delay is not reset between calls. The first call uses 0 and 0.5 and leaves 1; the second
// uses 1 and 1.5 and leaves 2.
TEST_F(MoveToPosTest, DelayKeepsGrowingAcrossCalls) {
  Transform& a = Marker("A", {0, 0, 5});
  Transform& b = Marker("B", {0, 0, 6});
  Transform& x = Marker("X", {0, 0, 0});
  Transform& y = Marker("Y", {1, 0, 0});
  GameObject* go = GameObject::Create("Mover");
  auto* mover = go->AddComponent<MoveToPos>();
  mover->pos = {&a, &b};
  mover->pickable = {&x, &y};
  mover->delay_increment = 0.5f;
  int completions = 0;
  mover->onAnimationComplete.AddListener([&] { ++completions; });
  Frames(1);
  mover->Animate();
  Run(2.1f);  // 0-1 s and 0.5-1.5 s, completion at 2 s
  EXPECT_EQ(completions, 1);
  ExpectNear(y.position(), b.position(), 1e-4f);

  // Back to the start, again: the delay is 1 s now, so the motions run 1-2 s and
  // 1.5-2.5 s and the completion comes at 3 s.
  x.SetPosition({0, 0, 0});
  y.SetPosition({1, 0, 0});
  mover->Animate();
  EXPECT_FLOAT_EQ(mover->delay, 2);
  // 49 frames, one short of the 1 s delay, so the first object must not have stirred yet.
  Run(0.98f);
  ExpectNear(x.position(), {0, 0, 0}, 0);
  // Now at 2.54 s: the second motion ended at 2.5, but the completion due at 3 must not have come.
  Run(1.56f);
  ExpectNear(y.position(), b.position(), 1e-4f);
  EXPECT_EQ(completions, 1);
  // At 3.04 s the second completion has fired, once.
  Run(0.5f);
  EXPECT_EQ(completions, 2);
}
