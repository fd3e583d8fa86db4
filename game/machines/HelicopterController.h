// The helicopter's flight model. It subscribes to its control panel's key list and
// applies lift, yaw torque, forward force and a visual tilt to the helicopter's body
// every physics step (FixedUpdate), in that order. Forces and torques act in the
// body's own axes.
//
// Lift is EngineForce x m, falling linearly to nothing at `EffectiveHeight` (world
// height): the engine force sets a hover height, EffectiveHeight x (1 - g / force).
// Speed-up and speed-down keys ramp the engine force; movement keys ramp the movement
// input by one step time per step (full after 1 s) and released inputs decay toward 0
// at that rate. On the ground (`IsOnGround`: a contact with an object tagged "Ground"
// began; any contact that ends clears it) only the engine keys act. There is no
// backward force: back input only tilts the body, so its lift leans backward.
//
// Setting EngineForce also sets the rotors' spin (main x80, tail x60 degrees per second)
// and the engine sound's pitch (force / 40, at most 1.2).
//
// Callbacks: Start (subscribes, hands the rotors this helicopter, starts the engine at
// start_engineforce and lifts once), FixedUpdate, OnCollisionEnter/Exit. Which of the
// panel's and this fixed step runs first within a step: see ControlPanel.h.
#pragma once

#include <vector>

#include "game/machines/ControlPanel.h"
#include "game/machines/PressedKeyCode.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"

namespace ws {

class HeliRotorController;

class HelicopterController : public Component {
 public:
  Ref<AudioSource> HelicopterSound;    // engine sound; pitch follows the engine force
  Ref<ws::ControlPanel> ControlPanel;  // source of the key list
  Ref<Rigidbody> HelicopterModel;      // the helicopter's body; all forces go here
  Ref<HeliRotorController> MainRotorController;
  Ref<HeliRotorController> SubRotorController;
  float TurnForce = 3;          // yaw torque per unit of turn input, per kg
  float ForwardForce = 10;      // newtons per kg at full forward input
  float ForwardTiltForce = 20;  // degrees of pitch at full forward input
  float TurnTiltForce = 30;     // degrees of roll at full sideways input
  float EffectiveHeight = 100;  // world height at which lift reaches zero, metres
  float turnTiltForcePercent = 1.5f;
  float turnForcePercent = 1.3f;  // turn-key torque per kg, less the forward input
  float upForce = 0;              // newtons, lift of the last step
  int updownState = 0;            // 1 speed-up held in the last key list, -1 speed-down
  bool IsOnGround = true;
  float start_engineforce = 20;  // engine force at start

  float EngineForce() const { return _engineForce; }
  void SetEngineForce(float v);
  // Movement input (x sideways, y forward, each -1..1), smoothed tilt (degrees) and yaw
  // input, for tests and the HUD.
  Vector2 movement() const { return hMove; }
  Vector2 tilt() const { return hTilt; }
  float turn() const { return hTurn; }

  // The key handler: one step's held keys.
  void OnKeys(const std::vector<PressedKeyCode>& keys);

  static void Reflect(TypeBuilder<HelicopterController>& t);

 private:
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
  void Lift();
  void Move();
  void Tilt();

  float _engineForce = 0;
  Vector2 hMove{0, 0};
  Vector2 hTilt{0, 0};
  float hTurn = 0;
  bool idle_ = false;     // a required reference is empty: the helicopter does nothing
  int subscription_ = 0;  // handle in the panel's KeyPressed list
};

}  // namespace ws
