/*
 * Integrates the spin into one Euler angle each frame and picks the blur disc's opacity from the
 * same speed. HelicopterController sets that speed from its engine force and fills in heli.
 * Through heli this code reads updownState and IsOnGround back, and while speed-down is held its
 * own value replaces the one derived from the force.
 */
#include "game/machines/HeliRotorController.h"

#include <algorithm>
#include <cmath>

#include "game/machines/HelicopterController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace ws {

namespace {
constexpr float kBlurSpeed = 1000;  // degrees per second: the blur shows above this
constexpr float kBlurOpacity = 0.6f;
constexpr float kFadeSeconds = 2;
constexpr float kAirborneHold = 1200;  // spin kept while speed-down is held in the air
}  // namespace

void HeliRotorController::Start() {
  OriginalRotate = transform().localEulerAngles();
  Transform* first = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  mesh = first ? first->gameObject().GetComponent<MeshRenderer>() : nullptr;
  if (!mesh) {
    Log::Error(gameObject().path() + " HeliRotorController.mesh: the first child has no renderer");
    idle_ = true;
    return;
  }
  mat = mesh->material();
}

void HeliRotorController::SetRotarSpeed(float v) { _rotarSpeed = std::clamp(v, 0.0f, 3000.0f); }

void HeliRotorController::Update() {
  if (idle_) return;
  const float dt = Time::deltaTime();
  if (heli && heli->updownState < 0) {
    // On the ground the blend factor is clamped to 1, which a frame of 1 ms already reaches: at 16
    // ms it would be 16, so the speed drops to 0 in that frame.
    if (!heli->IsOnGround)
      SetRotarSpeed(kAirborneHold);
    else
      SetRotarSpeed(RotarSpeed() + (0 - RotarSpeed()) * std::clamp(dt * 1000, 0.0f, 1.0f));
  }
  // Wrapping keeps the angle small: 350 degrees plus 1200 * 0.02 s gives 374, stored as 14.
  rotateDegree = std::fmod(rotateDegree + RotarSpeed() * dt, 360.0f);
  // Two axes keep their starting angles; the spun axis takes rotateDegree alone.
  Vector3 e = OriginalRotate;
  e[static_cast<int>(RotateAxis)] = rotateDegree;
  transform().SetLocalEulerAngles(e);

  if (RotarSpeed() > kBlurSpeed)
    Fade(kBlurOpacity);
  else if (RotarSpeed() < kBlurSpeed)
    Fade(0);
}

void HeliRotorController::Fade(float opacity) {
  // The lambdas hold a bare pointer, so the material must outlive the fade.
  Material* m = mat.get();
  Tween::Float(
      *mesh, [m] { return m->opacity(); }, [m](float a) { m->SetOpacity(a); }, opacity,
      kFadeSeconds)
      .Drives(m);
}

void HeliRotorController::Reflect(TypeBuilder<HeliRotorController>& t) {
  t.Field("RotateAxis", &HeliRotorController::RotateAxis);
  t.Field("mesh", &HeliRotorController::mesh, kReadOnly | kNotSerialized);
  t.Field("heli", &HeliRotorController::heli, kReadOnly | kNotSerialized);
  t.Property("RotarSpeed", &HeliRotorController::RotarSpeed, &HeliRotorController::SetRotarSpeed);
  t.Property("rotateDegree", &HeliRotorController::rotation, nullptr, kNotSerialized);
  t.Field("OriginalRotate", &HeliRotorController::OriginalRotate, kReadOnly | kNotSerialized);
}

WORKSITE_COMPONENT(HeliRotorController)

}  // namespace ws
