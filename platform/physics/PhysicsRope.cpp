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
  extension = std::clamp(extension + signedIncrement, 0.0f, std::max(0.0f, extensibleLength));
}

float PhysicsRope::totalLength() const { return std::max(0.0f, length) + extension; }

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
  t.Property("currentExtension", &PhysicsRope::currentExtension, nullptr, kNotSerialized);
  t.Op("Extend", &PhysicsRope::Extend);
}

WORKSITE_COMPONENT(PhysicsRope)

}  // namespace ws
