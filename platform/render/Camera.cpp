/*
 * Keeps the enabled cameras in one shared list, picks the one to draw through, and converts
 * between world space and screen pixels. The enable and disable callbacks maintain the list, and
 * active() and main() scan it afresh, so a changed depth or tag counts from the next call. Both
 * conversions rebuild their matrices from the transform, fields and screen size; nothing is
 * cached.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/EnabledList.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"

namespace ws {

namespace {
detail::EnabledList<Camera>& Cameras() {
  static detail::EnabledList<Camera> list;
  return list;
}

Camera* HighestDepth(bool mainTagOnly) {
  Camera* best = nullptr;
  for (Camera* c : Cameras().items) {
    if (mainTagOnly && !c->CompareTag("MainCamera")) continue;
    // Strict > keeps the earlier-enabled camera on a tie: depths 0, 5, 5 pick the second.
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}
}  // namespace

Camera* Camera::active() { return HighestDepth(false); }

Camera* Camera::main() {
  Camera* c = HighestDepth(true);
  return c ? c : active();
}

int Camera::allCamerasCount() { return static_cast<int>(Cameras().items.size()); }

void Camera::OnEnable() {
  Cameras().Add(this);
  Graphics::EnsureHooked();
}
void Camera::OnDisable() { Cameras().Remove(this); }
// The list holds raw pointers, so a destroyed camera must not stay in it; removing one already
// gone does nothing.
void Camera::OnDestroy() { Cameras().Remove(this); }

float Camera::aspect() const { return static_cast<float>(Screen::width()) / Screen::height(); }

Matrix4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Scale is left out so that view z stays in metres.
  Matrix4 world = glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

Matrix4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
  Vector4 clip = projectionMatrix() * view;
  // Behind the camera the projection flips; keep x, y meaningful by dividing by |w|.
  float w = std::abs(clip.w) > 1e-6f ? std::abs(clip.w) : 1e-6f;
  Vector2 ndc{clip.x / w, clip.y / w};
  // Maps [-1, 1] to pixels: ndc.x 0.5 on a 1920-wide screen gives 0.75 * 1920 = 1440.
  return {(ndc.x * 0.5f + 0.5f) * Screen::width(), (ndc.y * 0.5f + 0.5f) * Screen::height(),
          view.z};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  Vector2 ndc{screen.x / Screen::width() * 2 - 1, screen.y / Screen::height() * 2 - 1};
  Matrix4 inv = glm::inverse(viewProjectionMatrix());
  // Depths -1 and 1 are the near and far planes, matching the projection's depth range.
  Vector4 nearP = inv * Vector4(ndc, -1, 1), farP = inv * Vector4(ndc, 1, 1);
  // Undo the perspective divide; the ray therefore starts on the near plane, not at the camera's
  // position.
  Vector3 a = Vector3(nearP) / nearP.w, b = Vector3(farP) / farP.w;
  return {a, glm::normalize(b - a)};
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Property("enabled", &Component::enabled, &Component::SetEnabled);
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("depth", &Camera::depth);
  t.Field("clearFlags", &Camera::clearFlags);
  t.Field("backgroundColor", &Camera::backgroundColor);
}

WORKSITE_COMPONENT(Camera)

}  // namespace ws
