/*
 * Flies the helicopter with lift and thrust scaled by its mass, so those accelerations do not
 * depend on it. Key lists from the control panel arrive through OnKeys, which adjusts the engine
 * force and the two stick values in hMove; each physics step then turns these into lift, thrust,
 * yaw torque and a drawn tilt. The engine force also sets both rotors' speed and the sound's
 * pitch, and the rotors read updownState and IsOnGround back.
 */
#include "game/machines/HelicopterController.h"

#include <algorithm>
#include <cmath>

#include "game/machines/HeliRotorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace ws {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
// One step of decay toward 0 (or none at 0).
float Decay(float v, float step) { return v > 0 ? -step : v < 0 ? step : 0.0f; }
}  // namespace

void HelicopterController::Start() {
  if (!RequiredSet(*this)) {
    idle_ = true;
    return;
  }
  // The callback holds a Ref, not this, so a call after the helicopter is gone finds null and does
  // nothing.
  Ref<HelicopterController> self(this);
  subscription_ =
      ControlPanel->KeyPressed.Subscribe([self](const std::vector<PressedKeyCode>& keys) {
        if (HelicopterController* h = self.get()) h->OnKeys(keys);
      });
  MainRotorController->heli = this;
  SubRotorController->heli = this;
  SetEngineForce(start_engineforce);
  Lift();
}

void HelicopterController::OnDestroy() {
  if (subscription_ && ControlPanel) ControlPanel->KeyPressed.Unsubscribe(subscription_);
  subscription_ = 0;
}

// The rotors clamp their own speed but _engineForce is stored as given: 12.5 gives 1000 on the
// main rotor and 750 on the other, and from 37.5 the main one stays at 3000 while lift still
// grows.
void HelicopterController::SetEngineForce(float v) {
  if (MainRotorController) MainRotorController->SetRotarSpeed(v * 80);
  if (SubRotorController) SubRotorController->SetRotarSpeed(v * 60);
  if (HelicopterSound) HelicopterSound->pitch = std::clamp(v / 40, 0.0f, 1.2f);
  _engineForce = v;
}

void HelicopterController::OnKeys(const std::vector<PressedKeyCode>& keys) {
  if (idle_ || !HelicopterModel) return;
  const float fdt = Time::fixedDeltaTime();
  const float m = HelicopterModel->mass;
  // Without a direction key in the list each stick value steps back toward 0; a key replaces that
  // step. On the ground direction keys are ignored, so the decay stands.
  float dy = Decay(hMove.y, fdt);
  float dx = Decay(hMove.x, fdt);
  // Holds until the next list, so the rotors see the last list's choice in between.
  updownState = 0;
  for (PressedKeyCode key : keys) {
    switch (key) {
      case PressedKeyCode::SpeedUpPressed:
        SetEngineForce(EngineForce() + 0.1f);
        updownState = 1;
        break;
      case PressedKeyCode::SpeedDownPressed:
        SetEngineForce(EngineForce() - 0.15f);
        updownState = -1;
        if (EngineForce() < 0) SetEngineForce(0);
        break;
      case PressedKeyCode::ForwardPressed:
        if (!IsOnGround) dy = fdt;
        break;
      case PressedKeyCode::BackPressed:
        if (!IsOnGround) dy = -fdt;
        break;
      case PressedKeyCode::LeftPressed:
        if (!IsOnGround) dx = -fdt;
        break;
      case PressedKeyCode::RightPressed:
        if (!IsOnGround) dx = fdt;
        break;
      case PressedKeyCode::TurnLeftPressed:
        if (!IsOnGround)
          HelicopterModel->AddRelativeTorque({0, -(turnForcePercent - std::abs(hMove.y)) * m, 0});
        break;
      case PressedKeyCode::TurnRightPressed:
        if (!IsOnGround)
          HelicopterModel->AddRelativeTorque({0, (turnForcePercent - std::abs(hMove.y)) * m, 0});
        break;
    }
  }
  hMove.x = std::clamp(hMove.x + dx, -1.0f, 1.0f);
  hMove.y = std::clamp(hMove.y + dy, -1.0f, 1.0f);
}

void HelicopterController::FixedUpdate() {
  if (idle_ || !HelicopterModel) return;
  Lift();
  Move();
  Tilt();
}

void HelicopterController::Lift() {
  const float h = HelicopterModel->position().y;
  const float m = HelicopterModel->mass;
  // Lift fades linearly with world height: an engine force of 20 gives 10 per kg at half
  // EffectiveHeight and none at or above it.
  upForce = EngineForce() * (1 - std::clamp(h / EffectiveHeight, 0.0f, 1.0f)) * m;
  HelicopterModel->AddRelativeForce({0, upForce, 0});
}

void HelicopterController::Move() {
  const float m = HelicopterModel->mass;
  // Forward stick blends in the scaled turn: with turnTiltForcePercent 1.5 and hMove.x 1, hMove.y
  // 0 gives 1 and hMove.y 1 gives 0.5.
  const float turn =
      Lerp(hMove.x, hMove.x * (turnTiltForcePercent - std::abs(hMove.y)), std::max(0.0f, hMove.y));
  // TurnForce is both the target's scale and the blend factor; from 1 up, the factor clamps and
  // hTurn reaches the target in one step.
  hTurn = Lerp(hTurn, turn * TurnForce, TurnForce);
  HelicopterModel->AddRelativeTorque({0, hTurn * m, 0});
  HelicopterModel->AddRelativeForce({0, 0, std::max(0.0f, hMove.y * ForwardForce * m)});
}

// The tilt is drawn, not simulated: pitch and roll are set outright each step and
// only the yaw is left to the physics.
void HelicopterController::Tilt() {
  const float fdt = Time::fixedDeltaTime();
  // A 0.02 s step closes 2% of the gap, so the tilt trails the stick by about a second.
  hTilt.x = Lerp(hTilt.x, hMove.x * TurnTiltForce, fdt);
  hTilt.y = Lerp(hTilt.y, hMove.y * ForwardTiltForce, fdt);
  Transform& body = HelicopterModel->transform();
  body.SetLocalEulerAngles({hTilt.y, body.localEulerAngles().y, -hTilt.x});
}

// A surface must carry the "Ground" tag to count as landed on; the direction keys, the rotors and
// HeliPad's timer all depend on this flag.
void HelicopterController::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag("Ground")) IsOnGround = true;
}

void HelicopterController::OnCollisionExit(const Collision&) { IsOnGround = false; }

void HelicopterController::Reflect(TypeBuilder<HelicopterController>& t) {
  t.Field("HelicopterSound", &HelicopterController::HelicopterSound, kRequired);
  t.Field("ControlPanel", &HelicopterController::ControlPanel, kRequired);
  t.Field("HelicopterModel", &HelicopterController::HelicopterModel, kRequired);
  t.Field("MainRotorController", &HelicopterController::MainRotorController, kRequired);
  t.Field("SubRotorController", &HelicopterController::SubRotorController, kRequired);
  t.Field("TurnForce", &HelicopterController::TurnForce);
  t.Field("ForwardForce", &HelicopterController::ForwardForce);
  t.Field("ForwardTiltForce", &HelicopterController::ForwardTiltForce);
  t.Field("TurnTiltForce", &HelicopterController::TurnTiltForce);
  t.Field("EffectiveHeight", &HelicopterController::EffectiveHeight);
  t.Field("turnTiltForcePercent", &HelicopterController::turnTiltForcePercent);
  t.Field("turnForcePercent", &HelicopterController::turnForcePercent);
  t.Field("upForce", &HelicopterController::upForce);
  t.Field("updownState", &HelicopterController::updownState);
  // Registered with the setter, so a write through this property also reaches the rotors and the
  // sound.
  t.Property("EngineForce", &HelicopterController::EngineForce,
             &HelicopterController::SetEngineForce);
  t.Property("hMove", &HelicopterController::movement, nullptr, kReadOnly | kNotSerialized);
  t.Property("hTilt", &HelicopterController::tilt, nullptr, kReadOnly | kNotSerialized);
  t.Property("hTurn", &HelicopterController::turn, nullptr, kReadOnly | kNotSerialized);
  t.Field("IsOnGround", &HelicopterController::IsOnGround);
  t.Field("start_engineforce", &HelicopterController::start_engineforce);
}

WORKSITE_COMPONENT(HelicopterController)

}  // namespace ws
