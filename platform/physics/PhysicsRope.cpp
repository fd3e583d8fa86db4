/*
 * Keeps a rope's paid-out length within its limits and measures how much of it hangs slack.
 * Enabling registers the rope with the physics scene, which fills points_ after each world step.
 * slack() takes the rope's ends from there, so Extend weighs the current length against the end
 * positions of the last step.
 */
#include "platform/physics/PhysicsRope.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"

namespace ws {

PhysicsRope::~PhysicsRope() { PhysicsScene::Get().Remove(*this); }
void PhysicsRope::OnEnable() { PhysicsScene::Get().Add(*this); }
void PhysicsRope::OnDisable() { PhysicsScene::Get().Remove(*this); }

void PhysicsRope::Extend(float signedIncrement) {
  // Slack is tested before the increment counts, so one call may pass maxSlack: with maxSlack 1
  // and slack 0.9, paying out 0.5 is still granted, and the next call is held while the load
  // rests.
  float target = extension + signedIncrement;
  // Rope paid out over a resting load end only piles up; keep what is already out. A
  // load end still falling catches up with its slack, so it does not count as resting.
  if (signedIncrement > 0 && maxSlack >= 0 && slack() > maxSlack && resting())
    target = std::min(target, extension);
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  extension = std::clamp(target, 0.0f, std::max(0.0f, extensibleLength));
}

float PhysicsRope::totalLength() const { return std::max(0.0f, length) + extension; }

bool PhysicsRope::resting() const {
  constexpr float kStill = 0.05f;  // m/s
  return load && glm::length(load->velocity()) < kStill;
}

// A total of 12 m with the ends 9 m apart gives 3; a stretched rope gives 0, not a negative value.
float PhysicsRope::slack() const {
  if (points_.size() < 2) return 0;
  return std::max(0.0f, totalLength() - glm::distance(points_.front(), points_.back()));
}

void PhysicsRope::Reflect(TypeBuilder<PhysicsRope>& t) {
  t.Field("topAnchor", &PhysicsRope::topAnchor);
  t.Field("load", &PhysicsRope::load);
  t.Field("loadAnchor", &PhysicsRope::loadAnchor);
  t.Field("length", &PhysicsRope::length);
  t.Field("extensibleLength", &PhysicsRope::extensibleLength);
  t.Field("extension", &PhysicsRope::extension);
  t.Field("segments", &PhysicsRope::segments);
  t.Field("width", &PhysicsRope::width);
  t.Field("color", &PhysicsRope::color);
  t.Field("drawLine", &PhysicsRope::drawLine);
  t.Field("maxSlack", &PhysicsRope::maxSlack);
  t.Property("currentExtension", &PhysicsRope::currentExtension, nullptr, kNotSerialized);
  t.Op("Extend", &PhysicsRope::Extend);
}

WORKSITE_COMPONENT(PhysicsRope)

}  // namespace ws
