// The player on foot: a capsule body that walks and looks in first person.
//
// Every physics step (FixedUpdate) the body's horizontal velocity is set from the walk
// axes (the on-screen joystick and the keys bound to "Horizontal" and "Vertical"),
// relative to where the player faces, at up to walkSpeed; gravity keeps its vertical
// velocity. Walls stop it as any solid stops a body. The body stays inside the box
// worldMin..worldMax (x and z), and is put back at its start pose if it falls below
// worldMin.y. Every frame (Update) a one-finger drag on free screen space ("Mouse X",
// "Mouse Y") turns the player about y and pitches the view within minPitch..maxPitch;
// LateUpdate puts `view` (the first-person camera, optional) at the eyes.
//
// Needs a Rigidbody (its rotation is frozen here) with a capsule or other collider on
// its object; without a body it logs once and stays idle.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ws {

class Rigidbody;

class PlayerWalker : public Component {
 public:
  Ref<Transform> view;  // first-person camera, kept at the eyes
  std::string strafeAxis = "Horizontal";
  std::string walkAxis = "Vertical";
  float walkSpeed = 3.5f;             // m/s at full deflection
  float lookSpeed = 0.2f;             // degrees per reference pixel of drag
  float eyeHeight = 0.7f;             // metres above the body's origin
  float minPitch = -60;               // degrees, looking up
  float maxPitch = 60;                // degrees, looking down
  Vector3 worldMin{-100, -20, -100};  // metres: the box the player stays in
  Vector3 worldMax{100, 100, 100};

  float yaw() const { return yaw_; }      // degrees about y
  float pitch() const { return pitch_; }  // degrees about x, positive down

  static void Reflect(TypeBuilder<PlayerWalker>& t);

 private:
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void KeepInWorld();

  Ref<Rigidbody> body_;
  float yaw_ = 0;
  float pitch_ = 0;
  Vector3 startPosition_{0};
  Quaternion startRotation_{1, 0, 0, 0};
};

}  // namespace ws
