// A perspective camera. The engine draws the scene through the active camera: the
// enabled camera (on an active object) with the highest depth; among equal depths the
// one enabled first. The camera looks along its transform's +z with +y up.
//
// Callbacks: OnEnable/OnDisable (joins/leaves the list of cameras).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace ws {

class Transform;
struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
};

enum class CameraClearFlags {
  Skybox,      // a gradient sky (RenderSettings colours)
  SolidColor,  // backgroundColor
};

class Camera : public Component {
 public:
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;  // metres
  float farClipPlane = 1000;   // metres
  float depth = 0;             // higher draws on top / wins the active camera
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  // The camera the scene is drawn through now, or nullptr.
  static Camera* active();
  // The active camera among those tagged "MainCamera", else active().
  static Camera* main();
  static int allCamerasCount();

  // Width / height of the screen.
  float aspect() const;
  Matrix4 worldToCameraMatrix() const;  // view matrix (scale ignored)
  Matrix4 projectionMatrix() const;     // depth to [-1, 1], left-handed
  Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // Screen pixels (bottom-left origin) in x, y and metres in front of the camera in z
  // (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // The ray from the camera through screen pixel (x, y).
  Ray ScreenPointToRay(const Vector2& screen) const;

  static void Reflect(TypeBuilder<Camera>& t);

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace ws

WORKSITE_ENUM(ws::CameraClearFlags, Skybox, SolidColor)
