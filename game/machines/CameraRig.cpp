#include "game/machines/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "game/machines/ViewFraming.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ws {

namespace {

// A drawn element larger than this share of the screen is a backdrop (a dimmed panel
// behind a dialog), not a control to keep clear of.
constexpr float kBackdropShare = 0.4f;
// Fingers closer than this (pixels) give no usable pinch ratio.
constexpr float kMinPinchSpan = 12;
// Frames between two looks at the HUD: it changes when a mission step shows or hides a
// group, and the aim glides there anyway; walking it every frame would cost as much as
// the rest of the rig.
constexpr int kHudPeriod = 8;
// Solid things met on the way from the working point to the camera that are looked past.
constexpr int kMaxRayHits = 6;

float SignedDegrees(float degrees) { return std::remainder(degrees, 360.0f); }

}  // namespace

void CameraRig::Start() {
  if (!RequiredSet(*this)) {
    idle_ = true;
    return;
  }
  GameObject* cam = GameObject::FindWithTag("GamePlayCam");
  if (!cam) {
    Log::Error(gameObject().path() + " CameraRig: no camera tagged \"GamePlayCam\"; it stays idle");
    idle_ = true;
    return;
  }
  camera_ = &cam->transform();
  lens_ = cam->GetComponent<Camera>();
  // The level view has placed the camera by now (its component comes first).
  levelPosition_ = camera_->position();
  levelRotation_ = camera_->rotation();
  // The orbit first looks from where the level view does, at the rig's own distance.
  const Vector3 seen = levelCamera ? levelCamera->transform().position() : levelPosition_;
  const Vector3 offset = seen - target->position();
  if (const float length = glm::length(offset); length > 1e-3f) {
    pitch = glm::degrees(std::asin(std::clamp(offset.y / length, -1.0f, 1.0f)));
    yaw = glm::degrees(std::atan2(-offset.x, -offset.z));
  }
  distance = std::clamp(distance, minDistance, maxDistance);
  pitch = std::clamp(pitch, minPitch, maxPitch);
  focus_ = target->position();
  for (const std::string& path : hud)
    if (GameObject* root = GameObject::FindByPath(path)) hudRoots_.emplace_back(root);

  if (GameObject* go = button.empty() ? nullptr : GameObject::FindByPath(button)) {
    if (Button* b = go->GetComponent<Button>()) {
      bound_ = b;
      Ref<CameraRig> self = this;
      listener_ = b->onClick.AddListener([self] {
        if (self) self->NextView();
      });
      go->SetActive(true);
    }
  }
  const CameraView first = view;
  view = CameraView::Level;
  if (first != CameraView::Level) Enter(first);
}

void CameraRig::OnDestroy() {
  if (!bound_) return;
  bound_->onClick.RemoveListener(listener_);
  bound_->gameObject().SetActive(false);
}

void CameraRig::NextView() {
  if (idle_) return;
  switch (view) {
    case CameraView::Level:
      Enter(CameraView::Orbit);
      break;
    case CameraView::Orbit:
      Enter(cab ? CameraView::Cab : CameraView::Level);
      break;
    case CameraView::Cab:
      Enter(CameraView::Level);
      break;
  }
}

void CameraRig::Enter(CameraView next) {
  if (next == CameraView::Cab && !cab) next = CameraView::Level;
  if (next == view || !camera_) return;
  if (view == CameraView::Level) {
    for (const auto& c : gameObject().components())
      if (c.get() != this && c->enabled()) {
        c->SetEnabled(false);
        paused_.emplace_back(c.get());
      }
    if (levelCamera && levelCamera->enabled()) {
      levelCamera->SetEnabled(false);
      paused_.emplace_back(levelCamera.get());
    }
  }
  view = next;
  pinchSpan_ = 0;
  Frame(true);
  aim_ = free_.center();
  switch (view) {
    case CameraView::Level:
      camera_->SetPositionAndRotation(levelPosition_, levelRotation_);
      for (const Ref<Component>& c : paused_)
        if (c) c->SetEnabled(true);
      paused_.clear();
      break;
    case CameraView::Orbit:
      focus_ = target->position();
      PlaceOrbit(1);
      break;
    case CameraView::Cab:
      PlaceCab();
      break;
  }
  Report();
}

void CameraRig::LateUpdate() {
  if (idle_ || !camera_ || !target) return;
  Frame(false);
  const float dt = Time::deltaTime();
  // The aim glides when the free area changes (controls shown or hidden), so the view
  // does not jump.
  aim_ += (free_.center() - aim_) * (1 - std::exp(-follow * dt));
  switch (view) {
    case CameraView::Level:
      break;
    case CameraView::Orbit:
      ReadGestures();
      PlaceOrbit(1 - std::exp(-follow * dt));
      break;
    case CameraView::Cab:
      PlaceCab();
      break;
  }
  Report();
}

// One look pointer (a finger on free screen space or the mouse's right button) turns
// the orbit; two pinch it; the wheel zooms. Drags that begin on a button are the
// button's and never reach here.
void CameraRig::ReadGestures() {
  if (!Input::controlsEnabled()) return;
  const std::vector<LookPointer> look = EventSystem::lookPointers();
  if (look.size() == 2) {
    const float span = glm::length(look[0].position - look[1].position);
    const bool same =
        pinchSpan_ > 0 && pinchA_ == look[0].pointerId && pinchB_ == look[1].pointerId;
    if (same && span >= kMinPinchSpan) distance *= pinchSpan_ / span;
    pinchA_ = look[0].pointerId;
    pinchB_ = look[1].pointerId;
    pinchSpan_ = span >= kMinPinchSpan ? span : 0;
  } else {
    pinchSpan_ = 0;
    if (look.size() <= 1) {
      const Vector2 drag = EventSystem::lookDelta() / Canvas::DefaultScaleFactor();
      yaw = SignedDegrees(yaw + drag.x * turnRate);
      pitch -= drag.y * turnRate;
    }
  }
  const float notches = Input::GetAxis("Mouse ScrollWheel");
  if (notches != 0) distance *= std::pow(1 - zoomRate, notches);
  distance = std::clamp(distance, minDistance, maxDistance);
  pitch = std::clamp(pitch, minPitch, maxPitch);
}

// Every shown element with a graphic under `root` (inactive branches are skipped whole,
// so only what is on screen is visited).
void CameraRig::Collect(const Transform& root, float backdrop) {
  for (int i = 0; i < root.childCount(); ++i) {
    const Transform& t = *root.GetChild(i);
    const GameObject& go = t.gameObject();
    if (!go.activeSelf()) continue;
    const Graphic* g = go.GetComponent<Graphic>();
    const RectTransform* r = go.GetComponent<RectTransform>();
    if (g && g->enabled() && r) {
      const Rect rect = r->screenRect();
      if (rect.width * rect.height <= backdrop) obstacles_.push_back(rect);
    }
    Collect(t, backdrop);
  }
}

void CameraRig::Frame(bool now) {
  const Vector2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const Rect screen{0, 0, size.x, size.y};
  if (!now && screen == framedScreen_ && Time::frameCount() - hudFrame_ < kHudPeriod) return;
  hudFrame_ = Time::frameCount();
  obstacles_.clear();
  for (const Ref<GameObject>& root : hudRoots_) {
    if (!root || !root->activeInHierarchy()) continue;
    const RectTransform* r = root->GetComponent<RectTransform>();
    const Canvas* canvas = r ? r->canvas() : nullptr;
    if (canvas && canvas->enabled()) Collect(root->transform(), kBackdropShare * size.x * size.y);
  }
  const Rect strip = Screen::reservedStrip();
  if (strip.width > 0 && strip.height > 0) obstacles_.push_back(strip);
  // The HUD rarely changes: the search runs again only when it does (or the screen).
  if (obstacles_ == framed_ && screen == framedScreen_) return;
  framed_ = obstacles_;
  framedScreen_ = screen;
  free_ = ViewFraming::FreeArea(screen, ViewFraming::Outermost(obstacles_));
}

void CameraRig::PlaceOrbit(float blend) {
  const Vector3 goal = target->position();
  focus_ += (goal - focus_) * blend;
  const Vector3 wanted = focus_ - ViewFraming::OrbitForward(pitch, yaw) * distance;
  Vector3 eye = wanted;
  // A solid thing between the working point and the camera brings the camera in front of
  // it; triggers, the working point's own colliders (the hook, its load) and the machine's
  // (a vehicle's body round its forks) are looked past.
  const Vector3 ray = wanted - goal;
  const float length = glm::length(ray);
  if (length > 1e-3f) {
    const Vector3 dir = ray / length;
    float travelled = 0;
    for (int i = 0; i < kMaxRayHits; ++i) {
      RaycastHit hit;
      if (!Physics::Raycast(goal + dir * travelled, dir, hit, length - travelled)) break;
      const bool own = hit.transform && (hit.transform->IsChildOf(*target) ||
                                         (machine && hit.transform->IsChildOf(*machine)));
      if ((hit.collider && hit.collider->isTrigger) || own) {
        travelled += hit.distance + 0.01f;
        continue;
      }
      eye = goal + dir * std::max(travelled + hit.distance - clearance, 0.5f);
      break;
    }
  }
  eye.y = std::max(eye.y, groundHeight + minHeight);
  const float fov = lens_ ? lens_->fieldOfView : 60;
  const Vector2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  camera_->SetPositionAndRotation(eye, ViewFraming::AimAt(eye, goal, aim_, size, fov));
}

void CameraRig::PlaceCab() {
  if (!cab) return;
  const Vector3 eye = cab->TransformPoint(cabEye);
  const float fov = lens_ ? lens_->fieldOfView : 60;
  const Vector2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  camera_->SetPositionAndRotation(eye,
                                  ViewFraming::AimAt(eye, target->position(), aim_, size, fov));
}

// Through the camera the player sees: a vehicle's own camera may outrank the gameplay
// camera in the level view.
void CameraRig::Report() {
  const Vector2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  freeMin = free_.min() / size;
  freeMax = free_.max() / size;
  const Camera* seen = Camera::active();
  if (!seen) seen = lens_.get();
  if (!seen) return;
  const Vector3 p = seen->WorldToScreenPoint(target->position());
  if (p.z <= 0) {
    targetScreen = {-1, -1};
    targetClear = false;
    return;
  }
  const Vector2 at(p.x, p.y);
  targetScreen = at / size;
  targetClear = Rect{0, 0, size.x, size.y}.Contains(at) && !ViewFraming::UnderAny(at, obstacles_);
}

void CameraRig::Reflect(TypeBuilder<CameraRig>& t) {
  t.Field("target", &CameraRig::target, kRequired);
  t.Field("cab", &CameraRig::cab);
  t.Field("cabEye", &CameraRig::cabEye);
  t.Field("levelCamera", &CameraRig::levelCamera);
  t.Field("machine", &CameraRig::machine);
  t.Field("button", &CameraRig::button);
  t.Field("hud", &CameraRig::hud);
  t.Field("view", &CameraRig::view);
  t.Field("distance", &CameraRig::distance);
  t.Field("minDistance", &CameraRig::minDistance);
  t.Field("maxDistance", &CameraRig::maxDistance);
  t.Field("pitch", &CameraRig::pitch);
  t.Field("minPitch", &CameraRig::minPitch);
  t.Field("maxPitch", &CameraRig::maxPitch);
  t.Field("yaw", &CameraRig::yaw);
  t.Field("turnRate", &CameraRig::turnRate);
  t.Field("zoomRate", &CameraRig::zoomRate);
  t.Field("groundHeight", &CameraRig::groundHeight);
  t.Field("minHeight", &CameraRig::minHeight);
  t.Field("clearance", &CameraRig::clearance);
  t.Field("follow", &CameraRig::follow);
  t.Field("targetScreen", &CameraRig::targetScreen, kReadOnly | kNotSerialized);
  t.Field("targetClear", &CameraRig::targetClear, kReadOnly | kNotSerialized);
  t.Field("freeMin", &CameraRig::freeMin, kReadOnly | kNotSerialized);
  t.Field("freeMax", &CameraRig::freeMax, kReadOnly | kNotSerialized);
  t.Op("NextView", &CameraRig::NextView);
}

WORKSITE_COMPONENT(CameraRig)

}  // namespace ws
