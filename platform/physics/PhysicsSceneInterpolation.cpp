// What is shown between physics steps: interpolated bodies' blended poses while the
// frame is drawn, and the ropes for the render side to draw.
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSceneRecords.h"

namespace ws {

using namespace physics_scene;

// ------------------------------------------------------------------ ropes

void PhysicsScene::ForEachRope(const std::function<void(const PhysicsRope&)>& visit) const {
  for (const auto& rp : ropes_)
    if (rp) visit(*rp->rope);
}

// ------------------------------------------------------------------ interpolation

// Interpolated bodies are drawn between the poses of the last step's start and end, by
// the part of a step that game time has run past it, so their motion is smooth when
// frames and steps do not line up. Only the drawing sees it: the blended pose is put on
// the transform after LateUpdate and taken off again once the frame is drawn (or when
// the world next reads the transforms), so FixedUpdate, Update and LateUpdate read the
// physics pose. A transform moved by code since the step is drawn where code put it.
void PhysicsScene::ShowInterpolated() {
  if (interpolated_.empty()) return;
  const float step = Time::fixedDeltaTime();
  const float alpha =
      step > 0
          ? std::clamp(static_cast<float>((Time::time() - Time::fixedTime()) / step), 0.0f, 1.0f)
          : 1.0f;
  for (int slot : interpolated_) {
    BodyRec* b = bodies_[slot].get();
    if (!b || !b->stepped || b->obj == kNone || b->rb->IsDestroying()) continue;
    Transform& t = *b->transform;
    if (StampOf(t) != b->stamp || Near(b->from, b->to)) continue;
    bool childMoved = false;
    for (int cs : b->colliders)
      childMoved |= colliders_[cs]->stamp != StampOf(*colliders_[cs]->transform);
    if (childMoved) continue;
    b->saved = {t.localPosition(), t.localRotation()};
    t.SetPositionAndRotation(glm::mix(b->from.position, b->to.position, alpha),
                             glm::slerp(b->from.rotation, b->to.rotation, alpha));
    b->shown = true;
    b->shownStamp = StampOf(t);
    anyShown_ = true;
  }
}

void PhysicsScene::RestoreShown() {
  if (!anyShown_) return;
  anyShown_ = false;
  for (int slot : interpolated_) {
    BodyRec* b = bodies_[slot].get();
    if (!b || !b->shown) continue;
    b->shown = false;
    Transform& t = *b->transform;
    if (StampOf(t) != b->shownStamp) continue;  // moved by code meanwhile: the next step sees it
    // Colliders below it that code left alone since keep counting as unmoved.
    std::vector<ColliderRec*> untouched;
    for (int cs : b->colliders)
      if (StampOf(*colliders_[cs]->transform) == b->shownStamp)
        untouched.push_back(colliders_[cs].get());
    // The local pose as it was, bit for bit: put back through the world pose or the
    // normalising setters it would come back rounded, and the frames shown would then
    // steer the simulation.
    t.RestoreLocalPose(b->saved.position, b->saved.rotation);
    b->stamp = StampOf(t);
    for (ColliderRec* r : untouched) r->stamp = StampOf(*r->transform);
  }
}

}  // namespace ws
