// Base of every collider. A collider gives its object a shape in the physics world:
// on an object with a Rigidbody (or under one: the nearest ancestor's body takes every
// collider below it as one compound) it moves with that body; without a body it is
// static and follows its transform when code or a tween moves it. It sits on its
// object's layer.
//
// `enabled` (SetEnabled) and `isTrigger` may change at any time; they take effect at
// the next physics step. Disabling a collider, or deactivating or destroying its
// object, ends its contacts without exit callbacks; enabling it again inside a trigger
// reports enter again. Trigger colliders report enter, stay (every physics step) and
// exit for every collider overlapping them where at least one side has a body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ws {

class Rigidbody;
class Transform;
class PhysicsScene;
struct ColliderShape;

class Collider : public Component {
 public:
  bool isTrigger = false;  // overlap reports only; other bodies pass through

  // The body this collider moves with: on its object or the nearest ancestor's.
  // nullptr for a static collider or one not in the physics world yet.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape as of the last physics step.
  Vector3 boundsCenter() const;
  Vector3 boundsExtents() const;

  static void Reflect(TypeBuilder<Collider>& t);

 protected:
  Collider() = default;
  ~Collider() override;
  // The shape in this object's frame, sizes multiplied by `scale` (the lossy scale).
  virtual void Describe(const Vector3& scale, ColliderShape& out) const = 0;
  // The fields Describe reads, as bytes (at most 32): every step the physics world
  // compares them with their last values before it asks for the shape again. Empty:
  // Describe every step (a mesh whose contents may change).
  virtual std::span<const std::byte> ShapeSettings() const { return {}; }
  // The bytes from `first` to the end of `last` (fields declared one after another).
  template <class First, class Last>
  static std::span<const std::byte> FieldBytes(const First& first, const Last& last) {
    const auto* a = reinterpret_cast<const std::byte*>(&first);
    const auto* b = reinterpret_cast<const std::byte*>(&last) + sizeof(Last);
    return {a, static_cast<size_t>(b - a)};
  }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsScene;
  int slot_ = -1;       // index in PhysicsScene while registered
  uint32_t epoch_ = 0;  // counts removals, so queued events of an earlier stint are dropped
};

// A solid contact as the other side sees it: passed to OnCollisionEnter/Exit.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's body object, else its object
  Rigidbody* rigidbody = nullptr;    // the other body, if any
  Transform* transform = nullptr;    // transform of gameObject
  Vector3 point{0};                  // a contact point, world (exit: the last one)
  Vector3 normal{0};                 // world, pointing from the other side to this one
  Vector3 relativeVelocity{0};       // m/s, other's velocity minus this side's
  float impulse = 0;                 // N·s applied in the step
};

}  // namespace ws
