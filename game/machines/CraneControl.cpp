#include "game/machines/CraneControl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace ws {

namespace {
AudioSource* AddSource(GameObject& go, const AudioClipPtr& clip) {
  AudioSource* source = go.AddComponent<AudioSource>();
  source->clip = clip;
  return source;
}
}  // namespace

void CraneControl::Start() {
  if (!RequiredSet(*this)) {
    idle_ = true;
    return;
  }
  srcRope = AddSource(gameObject(), clipRope);
  srcCrane = AddSource(gameObject(), clipCrane);
  srcTrolly = AddSource(gameObject(), clipTrolly);
  StartRoutine(PlaceTrolleyAtStart());
}

// While `enable` is set, the next frame places the trolley by trollyPosition again; a
// crane that starts disabled keeps it at the inner stop.
Routine CraneControl::PlaceTrolleyAtStart() {
  co_await WaitForSeconds{0.1f};
  if (trollyObject && trollyInStop) trollyObject->SetPosition(trollyInStop->position());
  co_await WaitForSeconds{0.5f};
  Log::Info("setting rope pos");
}

void CraneControl::Update() {
  if (idle_ || !enable) return;
  const float dt = Time::deltaTime();

  // The demand is clamped where it is applied, in the physics step.
  StateRope = static_cast<int>(std::trunc(Input::GetAxis(ropecontroll)));
  if (StateRope == -1)
    m_fRopeExtension -= dt * (RopeExtensionSpeed - RopeShortenSpeed);
  else if (StateRope == 1)
    m_fRopeExtension += dt * RopeExtensionSpeed;

  Slew(dt);
  MoveTrolley(dt);

  const float vertical = Input::GetAxis("Vertical");
  if (vertical == -1 || vertical == 1) StartSound(srcRope.get());
}

// Only an exact full deflection accelerates: a stick held short of its edge lets the
// jib coast down as if released.
void CraneControl::Slew(float dt) {
  const float m = Input::GetAxis("MCLR");
  if (m == 1) {
    rotationVelocity -= rotationAccel * dt;
    StartSound(srcCrane.get());
  } else if (m == -1) {
    rotationVelocity += rotationAccel * dt;
    StartSound(srcCrane.get());
  } else {
    rotationVelocity *= rotationDampening;
  }
  rotationVelocity = std::clamp(rotationVelocity, -maxRotationVelocity, maxRotationVelocity);
  // A crane at rest writes nothing, so a still scene keeps its shadow map.
  if (const float degrees = rotationVelocity * dt; degrees != 0)
    craneRotationObject->Rotate(Vector3(0, 1, 0), degrees, Space::Self);
}

void CraneControl::MoveTrolley(float dt) {
  const float t = Input::GetAxis("MCUD");
  if (t == -1) {
    trollyVelocity += trollyAccel * 0.1f * dt;
    StartSound(srcTrolly.get());
  } else if (t == 1) {
    trollyVelocity -= trollyAccel * 0.1f * dt;
    StartSound(srcTrolly.get());
  } else {
    trollyVelocity *= trollyDampening;
  }
  const float top = 0.1f * maxTrollyVelocity;
  trollyVelocity = std::clamp(trollyVelocity, -top, top);
  trollyPosition = std::clamp(trollyPosition + trollyVelocity * dt, 0.0f, 1.0f);
  if (trollyPosition == 0 || trollyPosition == 1) trollyVelocity = 0;  // stops dead
  const Vector3 in = trollyInStop->position();
  const Vector3 place = in + (trollyOutStop->position() - in) * trollyPosition;
  if (glm::distance(place, trollyObject->position()) > 1e-6f) trollyObject->SetPosition(place);
}

void CraneControl::StartSound(AudioSource* source) {
  if (source && !source->isPlaying()) source->Play();
}

// The rope converges on the demanded extension every step, input or not, enabled or not.
void CraneControl::FixedUpdate() {
  if (idle_ || !Rope) return;
  m_fRopeExtension = std::clamp(m_fRopeExtension, 0.0f, std::max(0.0f, Rope->extensibleLength));
  Rope->Extend(m_fRopeExtension - Rope->currentExtension());
  // A rope that stopped paying out over a resting hook keeps the demand with it.
  m_fRopeExtension = std::min(m_fRopeExtension, Rope->currentExtension());
}

void CraneControl::Reflect(TypeBuilder<CraneControl>& t) {
  constexpr uint32_t kPrivate = kReadOnly | kNotSerialized;
  t.Field("craneRotationObject", &CraneControl::craneRotationObject, kRequired);
  t.Field("trollyObject", &CraneControl::trollyObject, kRequired);
  t.Field("trollyInStop", &CraneControl::trollyInStop, kRequired);
  t.Field("trollyOutStop", &CraneControl::trollyOutStop, kRequired);
  t.Field("rotationVelocity", &CraneControl::rotationVelocity, kPrivate);
  t.Field("rotationAccel", &CraneControl::rotationAccel);
  t.Field("maxRotationVelocity", &CraneControl::maxRotationVelocity);
  t.Field("rotationDampening", &CraneControl::rotationDampening);
  t.Field("trollyVelocity", &CraneControl::trollyVelocity, kPrivate);
  t.Field("trollyAccel", &CraneControl::trollyAccel);
  t.Field("maxTrollyVelocity", &CraneControl::maxTrollyVelocity);
  t.Field("trollyDampening", &CraneControl::trollyDampening);
  t.Field("trollyPosition", &CraneControl::trollyPosition, kPrivate);
  t.Field("clipRope", &CraneControl::clipRope);
  t.Field("clipCrane", &CraneControl::clipCrane);
  t.Field("clipTrolly", &CraneControl::clipTrolly);
  t.Field("srcRope", &CraneControl::srcRope, kPrivate);
  t.Field("srcCrane", &CraneControl::srcCrane, kPrivate);
  t.Field("srcTrolly", &CraneControl::srcTrolly, kPrivate);
  t.Field("enable", &CraneControl::enable);
  t.Field("StateRope", &CraneControl::StateRope);
  t.Field("ropecontroll", &CraneControl::ropecontroll);
  t.Field("Rope", &CraneControl::Rope);
  t.Field("RopeExtensionSpeed", &CraneControl::RopeExtensionSpeed);
  t.Field("RopeShortenSpeed", &CraneControl::RopeShortenSpeed);
  t.Field("m_fRopeExtension", &CraneControl::m_fRopeExtension, kPrivate);
}

WORKSITE_COMPONENT(CraneControl)

}  // namespace ws
