/*
 * Walks a physics body in first person. Update turns mouse movement into yaw_ and pitch_,
 * FixedUpdate turns the walk axes into a horizontal velocity along yaw_, and LateUpdate puts
 * `view` at eye height. yaw_ is the heading they share, so code that turns the body must refresh
 * it too, as OnEnable and KeepInWorld do.
 */
#include "game/machines/PlayerWalker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace ws {

void PlayerWalker::Start() {
  body_ = GetComponent<Rigidbody>();
  if (!body_) {
    Log::Error(gameObject().path() + " PlayerWalker: needs a Rigidbody on its object");
    return;
  }
  // Contacts must not topple or spin the body; its heading is set only through the transform.
  body_->constraints = FreezeRotation;
  body_->sleepThreshold = 0;
  startPosition_ = transform().position();
  startRotation_ = transform().rotation();
  yaw_ = transform().eulerAngles().y;
}

// Back on foot (after a drive, say): stand upright, facing where the body faces.
void PlayerWalker::OnEnable() {
  // Before Start has run, body_ is not yet found, and Start takes the yaw itself.
  if (!started()) return;
  yaw_ = transform().eulerAngles().y;
  transform().SetRotation(AngleAxis(yaw_, {0, 1, 0}));
  if (body_) body_->SetVelocity({0, 0, 0});
}

void PlayerWalker::FixedUpdate() {
  if (!body_) return;
  // Runs first, so the edge tests below see a position already clamped. Clamping lands exactly on
  // a limit, which is why they use <= and >=.
  KeepInWorld();
  Vector2 input(Input::GetAxis(strafeAxis), Input::GetAxis(walkAxis));
  // Diagonal input (1, 1) has length 1.41 and shrinks to about (0.71, 0.71), so it is no faster
  // than straight ahead; a light (0.3, 0) stays a slow walk.
  if (glm::length(input) > 1) input = glm::normalize(input);
  const Quaternion facing = AngleAxis(yaw_, {0, 1, 0});
  Vector3 walk = facing * Vector3(input.x, 0, input.y) * walkSpeed;
  // At the edge of the world only steps back inside count.
  const Vector3 p = transform().position();
  // Each axis is tested alone, so walking into an edge at a slant slides along it.
  if ((p.x <= worldMin.x && walk.x < 0) || (p.x >= worldMax.x && walk.x > 0)) walk.x = 0;
  if ((p.z <= worldMin.z && walk.z < 0) || (p.z >= worldMax.z && walk.z > 0)) walk.z = 0;
  // The vertical speed is kept, so falling goes on while walking.
  body_->SetVelocity({walk.x, body_->velocity().y, walk.z});
}

void PlayerWalker::KeepInWorld() {
  const Vector3 p = transform().position();
  // Falling below the world returns the walker to its starting pose; there is no matching test for
  // height above.
  if (p.y < worldMin.y) {
    transform().SetPositionAndRotation(startPosition_, startRotation_);
    yaw_ = transform().eulerAngles().y;
    body_->SetVelocity({0, 0, 0});
    return;
  }
  const Vector3 inside(std::clamp(p.x, worldMin.x, worldMax.x), p.y,
                       std::clamp(p.z, worldMin.z, worldMax.z));
  if (inside != p) transform().SetPosition(inside);
}

void PlayerWalker::Update() {
  if (!body_ || Time::timeScale() == 0) return;
  const float dx = Input::GetAxis("Mouse X"), dy = Input::GetAxis("Mouse Y");
  if (dx == 0 && dy == 0) return;
  // Adding 360 keeps fmod's operand positive for turns under a full circle: 5 - 10 + 360 gives
  // 355, not -5.
  yaw_ = std::fmod(yaw_ + dx * lookSpeed + 360, 360.0f);
  pitch_ = std::clamp(pitch_ - dy * lookSpeed, minPitch, maxPitch);
  // The body takes only the yaw and stays upright; pitch goes to `view` alone.
  transform().SetRotation(AngleAxis(yaw_, {0, 1, 0}));
}

void PlayerWalker::LateUpdate() {
  if (!body_ || !view) return;
  // Pitch is applied inside the yawed frame; the opposite order would tilt the horizon when
  // looking up or down to the side.
  view->SetPositionAndRotation(transform().position() + Vector3(0, eyeHeight, 0),
                               AngleAxis(yaw_, {0, 1, 0}) * AngleAxis(pitch_, {1, 0, 0}));
}

void PlayerWalker::Reflect(TypeBuilder<PlayerWalker>& t) {
  t.Field("view", &PlayerWalker::view);
  t.Field("strafeAxis", &PlayerWalker::strafeAxis);
  t.Field("walkAxis", &PlayerWalker::walkAxis);
  t.Field("walkSpeed", &PlayerWalker::walkSpeed);
  t.Field("lookSpeed", &PlayerWalker::lookSpeed);
  t.Field("eyeHeight", &PlayerWalker::eyeHeight);
  t.Field("minPitch", &PlayerWalker::minPitch);
  t.Field("maxPitch", &PlayerWalker::maxPitch);
  t.Field("worldMin", &PlayerWalker::worldMin);
  t.Field("worldMax", &PlayerWalker::worldMax);
  t.Field("yaw", &PlayerWalker::yaw_, kReadOnly | kNotSerialized);
  t.Field("pitch", &PlayerWalker::pitch_, kReadOnly | kNotSerialized);
}

WORKSITE_COMPONENT(PlayerWalker)

}  // namespace ws
