// The slings between a crane hook and the load it holds, drawn every frame while it
// holds one. A leg runs from `from` (where they meet on the hook) to each top corner of
// the load's box collider (two legs, to the middles of the short ends, for a load
// narrower than `narrowBelow`). A load whose top is at least `spreaderLength` long (a
// container) hangs from a spreader instead: a steel frame over its top, the legs running
// to its corners.
//
// Callbacks: Start (checks `hook`), LateUpdate (after the hook and load moved). Reads
// hook->picked and the load's first enabled BoxCollider; writes nothing in the scene and
// submits thin lines to RenderPrimitives. A load without a box collider gets one leg to its origin.
// `hook` is required: without it the component logs one error at Start and draws nothing.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ws {

class AttachOnCollision;

class HookSlings : public Component {
 public:
  Ref<AttachOnCollision> hook;                 // whose held load the slings hold
  Ref<Transform> from;                         // where the legs meet; default the hook
  float spreaderLength = 4.5f;                 // metres of top length that take a spreader
  float narrowBelow = 0.5f;                    // metres: a narrower top takes two legs
  float width = 0.04f;                         // metres, of a leg
  Color color{0.91f, 0.47f, 0.18f, 1};         // the sling webbing
  float spreaderWidth = 0.12f;                 // metres, of the spreader's beams
  Color spreaderColor{0.36f, 0.4f, 0.44f, 1};  // its steel
  float spreaderHeight = 0.1f;                 // metres the frame stands over the top

  struct Segment {
    Vector3 a, b;   // world metres
    bool spreader;  // a beam of the frame, not a leg
  };
  // This frame's pieces; empty while the hook holds nothing.
  const std::vector<Segment>& segments() const { return segments_; }

  static void Reflect(TypeBuilder<HookSlings>& t);

 private:
  void Start() override;
  void LateUpdate() override;

  std::vector<Segment> segments_;
  bool idle_ = false;  // `hook` is missing
};

}  // namespace ws
