// Moving and snapping objects to markers: tweened (SetPositionRotation) and at once
// (SetTransform).
#include "game/chores/helpers/SetPositionRotation.h"
#include "game/chores/helpers/SetTransform.h"
#include "tests/helpers/HelpersWorld.h"

using namespace helperstest;

namespace {
using SetPositionRotationTest = HelpersWorld;
using SetTransformTest = HelpersWorld;
}  // namespace

TEST_F(SetPositionRotationTest, MovesAndTurnsTheTargetToTheMarker) {
  struct Row {
    const char* name;
    // yChange set to true keeps the target's own height: from start (1, 2, 3) to marker (-4, 7, 5)
    // the gate ends at (-4, 2, 5).
    bool setPos, setRot, yChange;
    Vector3 endPos, endEuler;
  };
  const Vector3 start{1, 2, 3}, marker{-4, 7, 5};
  const Row rows[] = {
      {"position", true, false, false, marker, {0, 10, 0}},
      {"position, height kept", true, false, true, {-4, 2, 5}, {0, 10, 0}},
      {"rotation", false, true, false, start, {0, 100, 20}},
      {"both", true, true, false, marker, {0, 100, 20}},
      {"neither", false, false, false, start, {0, 10, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    // The gate starts turned by 10 degrees, so a row without setRot shows that its rotation is
    // left alone and not reset to zero.
    Transform& gate = Marker("Gate", start, nullptr, {0, 10, 0});
    Transform& mark = Marker("Open", marker, nullptr, {0, 100, 20});
    auto* mover = GameObject::Create("Mover")->AddComponent<SetPositionRotation>();
    mover->setPos = r.setPos;
    mover->setRot = r.setRot;
    mover->y_change = r.yChange;
    mover->time = 0.5f;
    mover->target = &gate;
    mover->pos = &mark;
    Frames(1);
    mover->Set();
    Run(0.24f);  // halfway: on its way (out-quad: three quarters of the distance)
    // Only a loose lower bound, for rows that move. The whole way is about 7.3 units, or 5.4 with
    // the height kept, so by now the gate is well over 1 unit from the start. It also shows that
    // Set has begun to move it.
    if (r.setPos) {
      EXPECT_GT(glm::length(gate.position() - start), 1);
    }
    // 0.54 s in total, just past the 0.5 s tween, so the end values must be reached.
    Run(0.3f);
    ExpectNear(gate.position(), r.endPos, 1e-4f);
    ExpectAngles(gate.eulerAngles(), r.endEuler);
  }
}

TEST_F(SetPositionRotationTest, EmptyReferencesLogOnceAndStayIdle) {
  auto* mover = GameObject::Create("Mover")->AddComponent<SetPositionRotation>();
  // target and pos both stay null. Each is reported by its own message, and the count of 1 holds
  // after Set and three frames, so neither message repeats per frame.
  mover->setPos = true;
  Frames(1);
  mover->Set();
  Frames(2);
  EXPECT_EQ(Logged(LogLevel::Error, "/Mover SetPositionRotation.target: required"), 1);
  EXPECT_EQ(Logged(LogLevel::Error, "/Mover SetPositionRotation.pos: required"), 1);
}

TEST_F(SetTransformTest, SnapsAtOnce) {
  struct Row {
    const char* name;
    // A pointer to the member function under test, so that one loop can drive all four operations.
    void (SetTransform::*op)(Transform*);
    bool ignoreY;
    Vector3 localPos, localEuler;  // of the object under its parent afterwards
  };
  // The object's parent stands at (0, 10, 0); the marker at local (2, 3, 4) under a
  // parent at (100, 0, 0) turned 90 degrees, so world and local values all differ.
  const Row rows[] = {
      {"world position", &SetTransform::SetPos, false, {104, -7, -2}, {0, 0, 0}},
      {"world position, own height", &SetTransform::SetPos, true, {104, 1, -2}, {0, 0, 0}},
      {"local position value", &SetTransform::SetLocalPos, false, {2, 3, 4}, {0, 0, 0}},
      {"local position, own height", &SetTransform::SetLocalPos, true, {2, 1, 4}, {0, 0, 0}},
      {"world rotation", &SetTransform::SetRot, false, {0, 1, 0}, {0, 120, 0}},
      {"local rotation", &SetTransform::SetLocalRot, true, {0, 1, 0}, {0, 30, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Transform& base = Marker("Base", {0, 10, 0});
    Transform& object = Marker("Object", {0, 1, 0}, &base);
    Transform& far = Marker("Far", {100, 0, 0}, nullptr, {0, 90, 0});
    // Far's 90 degree turn takes local (2, 3, 4) to the offset (4, 3, -2), so the marker's world
    // position is (104, 3, -2) and its world angle 90 + 30 = 120. Less the base's height of 10,
    // the object's local position becomes (104, -7, -2).
    Transform& mark = Marker("Mark", {2, 3, 4}, &far, {0, 30, 0});
    auto* snap = object.gameObject().AddComponent<SetTransform>();
    // ignore_y concerns positions only: the local rotation row sets it and still expects the turn
    // of 30 degrees about y.
    snap->ignore_y = r.ignoreY;
    (snap->*r.op)(&mark);
    // No frame runs before the checks, so the change must happen inside the call. Both values are
    // checked in each row, which also shows that a position operation leaves the rotation alone
    // and the reverse.
    ExpectNear(object.localPosition(), r.localPos, 1e-4f);
    ExpectAngles(object.localEulerAngles(), r.localEuler);
  }
}
