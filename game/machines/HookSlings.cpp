/*
 * Rebuilds a list of line segments each frame from the held load's box collider, then draws
 * whatever the list holds. LateUpdate empties the list, measures the collider's top face in world
 * lengths to choose the layout, adds frame beams and legs, and submits them at the end. The list
 * stays until the next LateUpdate, so segments() reports the pieces last drawn.
 */
#include "game/machines/HookSlings.h"

#include <algorithm>

#include "game/machines/AttachOnCollision.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/RenderPrimitives.h"

namespace ws {

namespace {
const BoxCollider* LoadBox(const GameObject& load) {
  for (BoxCollider* box : load.GetComponents<BoxCollider>())
    if (box->enabled()) return box;
  return nullptr;
}
}  // namespace

void HookSlings::Start() {
  if (!RequiredSet(*this)) idle_ = true;
}

void HookSlings::LateUpdate() {
  // Cleared ahead of the early return, so segments() goes empty once the hook lets go instead of
  // keeping the last load's pieces.
  segments_.clear();
  if (idle_ || !hook || !hook->picked) return;
  const GameObject& load = *hook->picked;
  const Transform& lt = load.transform();
  const Vector3 top = (from ? *from : hook->transform()).position();
  const BoxCollider* box = LoadBox(load);
  if (!box) {
    segments_.push_back({top, lt.position(), false});
  } else {
    // The top face's corners in the load's frame, then in the world (the load's scale
    // applies, as it does to the collider).
    const Vector3 h = box->size * 0.5f;
    const Vector3 c = box->center + Vector3(0, h.y, 0);
    // A mirrored load has a negative scale; without abs its lengths would come out negative and
    // count as narrow.
    const Vector3 scale = glm::abs(lt.lossyScale());
    const float lengthX = box->size.x * scale.x, lengthZ = box->size.z * scale.z;
    // The longer side decides, and this test comes before the narrow one: with the defaults a 6 x
    // 0.3 top takes a spreader with four legs, while a 4 x 0.3 top takes two legs.
    const bool spreader = std::max(lengthX, lengthZ) >= spreaderLength;
    Vector3 corners[4];
    int legs = 4;
    if (!spreader && std::min(lengthX, lengthZ) < narrowBelow) {
      legs = 2;  // a beam or a pipe: one leg to each end
      const bool alongX = lengthX >= lengthZ;
      corners[0] = lt.TransformPoint(c + (alongX ? Vector3(h.x, 0, 0) : Vector3(0, 0, h.z)));
      corners[1] = lt.TransformPoint(c - (alongX ? Vector3(h.x, 0, 0) : Vector3(0, 0, h.z)));
    } else {
      // The signs go round the rim, so neighbouring entries share an edge. The frame loop below
      // relies on this: joining i to (i + 1) % 4 gives four sides, where another order would draw
      // diagonals.
      const float sx[4] = {1, 1, -1, -1}, sz[4] = {1, -1, -1, 1};
      for (int i = 0; i < 4; ++i)
        corners[i] = lt.TransformPoint(c + Vector3(sx[i] * h.x, 0, sz[i] * h.z));
    }
    if (spreader) {
      // The frame stands a little over the top, so the legs end on it, not in the roof.
      const Vector3 up = lt.up() * spreaderHeight;
      for (Vector3& p : corners) p += up;
      for (int i = 0; i < 4; ++i) segments_.push_back({corners[i], corners[(i + 1) % 4], true});
    }
    for (int i = 0; i < legs; ++i) segments_.push_back({top, corners[i], false});
  }
  for (const Segment& s : segments_)
    RenderPrimitives::Line(s.a, s.b, s.spreader ? spreaderColor : color,
                           s.spreader ? spreaderWidth : width);
}

void HookSlings::Reflect(TypeBuilder<HookSlings>& t) {
  t.Field("hook", &HookSlings::hook, kRequired);
  t.Field("from", &HookSlings::from);
  t.Field("spreaderLength", &HookSlings::spreaderLength);
  t.Field("narrowBelow", &HookSlings::narrowBelow);
  t.Field("width", &HookSlings::width);
  t.Field("color", &HookSlings::color);
  t.Field("spreaderWidth", &HookSlings::spreaderWidth);
  t.Field("spreaderColor", &HookSlings::spreaderColor);
  t.Field("spreaderHeight", &HookSlings::spreaderHeight);
}

WORKSITE_COMPONENT(HookSlings)

}  // namespace ws
