// Brings a lost load back, so that no level is stranded by a load dropped off the site.
// Every physics step (FixedUpdate) it looks at its own object: a load that has fallen
// below `minY`, or that has stayed outside the box (`boxCenter`, `boxSize`, world
// metres) for `outsideTime` seconds, is put back at the world pose it had at Start,
// under the parent it had then, with its body's velocities zeroed and its tweens
// killed; then `onReturn` fires and one line is logged ("<path>: lost, put back at its
// start").
//
// Only a load that moves under physics can be lost: while it has no Rigidbody (held by
// a hook, or a static load not yet picked up) it is left alone and its time outside
// the box starts again. A box size of 0 along an axis sets no limit along it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ws {

class ReturnWhenLost : public Component {
 public:
  float minY = -5;             // world metres: below this the load is lost at once
  Vector3 boxCenter{0, 0, 0};  // world metres: the middle of the area a load may roam
  Vector3 boxSize{0, 0, 0};    // metres per axis; 0 on an axis: no limit along it
  float outsideTime = 3;       // seconds outside the box before the load comes back
  GameEvent onReturn;          // fired after each return

  // Puts the load back at its start pose now (also for scenes and buttons).
  void Return();
  // Seconds the load has been outside the box so far.
  float outsideFor() const { return outside_; }

  static void Reflect(TypeBuilder<ReturnWhenLost>& t);

 private:
  void Start() override;
  void FixedUpdate() override;
  bool InsideBox(const Vector3& p) const;

  Ref<Transform> startParent_;
  Vector3 startPosition_{0, 0, 0};
  Quaternion startRotation_{1, 0, 0, 0};
  float outside_ = 0;  // seconds
};

}  // namespace ws
