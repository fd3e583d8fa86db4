// A simulated rope from a top anchor on a machine to a load end (the hook's body).
// Its length is `length` plus the current extension; Extend pays out (positive) or
// hauls in (negative), keeping the extension within [0, extensibleLength]. The rope
// only pulls: its load swings below the anchor and falls freely while the rope is
// slack. The anchor follows its transform as code moves it (a trolley, a boom); when
// the anchor sits on a body the rope pulls that body too.
//
// points() holds segments + 1 world points from the anchor to the load end, updated
// every physics step; a rope whose load end rests with more than maxSlack of slack pays
// out no more. The render side draws a line through the points every frame in `width`
// and `color`, unless drawLine is off.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ws {

class Rigidbody;
class PhysicsScene;

class PhysicsRope final : public Component {
 public:
  Ref<Transform> topAnchor;     // where the rope leaves the machine; default: own transform
  Ref<Rigidbody> load;          // the body hanging at the end (optional)
  Vector3 loadAnchor{0, 0, 0};  // attach point in the load's frame, metres
  float length = -1;            // metres at zero extension; < 0: anchor-to-load distance at start
  float extensibleLength = 10;  // metres, the largest extension
  float extension = 0;          // metres, the extension it starts with
  int segments = 30;            // line segments for drawing
  float width = 0.05f;          // metres, for drawing
  Color color{0.12f, 0.12f, 0.13f, 1};  // of the drawn line
  bool drawLine = true;                 // off when another component draws the rope
  // Metres of slack beyond which Extend pays out no more while the load end rests: a
  // hook (or its load) on the ground stays where it is, and hauling in lifts it at once
  // instead of first taking in all the rope paid out meanwhile. Below zero: no limit.
  float maxSlack = 1;

  float currentExtension() const { return extension; }
  // Pays out (positive) or hauls in (negative) by `signedIncrement` metres, clamped to
  // [0, extensibleLength]; paying out also stops at `maxSlack`.
  void Extend(float signedIncrement);
  // Length now: length + extension.
  float totalLength() const;
  // Length now less the straight distance between the rope's ends at the last physics
  // step: how far the load end could drop before the rope pulls. 0 before the first step.
  float slack() const;
  // The load end has a body and it stands still (on the ground, or on a load).
  bool resting() const;

  const std::vector<Vector3>& points() const { return points_; }

  ~PhysicsRope() override;
  static void Reflect(TypeBuilder<PhysicsRope>& t);

 private:
  friend class PhysicsScene;
  void OnEnable() override;
  void OnDisable() override;
  int slot_ = -1;
  std::vector<Vector3> points_;
};

}  // namespace ws
