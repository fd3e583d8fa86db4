// The camera rig of a machine level: three views of the working point `target` (a
// crane's hook, a bucket, a load, a nozzle) through the one gameplay camera, the camera
// on the object tagged "GamePlayCam" that the flow switches on. The HUD's camera button
// (`button`, found by path in the menus when the level starts, shown while the rig lives)
// cycles them:
//
//   Level  the level's own view, the default: the rig leaves the camera to the view
//          component before it on its object (CraneView put the camera there; HeliView
//          follows the helicopter) and puts the camera back where that view had it. A
//          vehicle's own camera that outranks the gameplay camera (`levelCamera`) shows
//          this view instead; the other views switch it off and this one on again.
//   Orbit  around the working point: a one-finger drag on free screen space (or a
//          right-drag of the mouse) turns it, a pinch (or the wheel) zooms it.
//   Cab    the operator's seat: the eye at `cabEye` in `cab`'s frame (skipped without a
//          cab).
//
// In Orbit and Cab the camera is turned so that the working point sits at the centre of
// the free area: the largest part of the screen that no shown HUD element (anything drawn
// under the `hud` roots) and no reserved banner strip covers. The working point therefore
// stays on screen and clear of the pads whatever the machine does. The orbit centre
// follows the working point (`follow`), the camera stays `minHeight` above
// `groundHeight` and is pulled in front of solid colliders between it and the working
// point (not the working point's own, nor those under `machine`, which it looks past). Switching
// away from Level switches the other components of the rig's object off, and back on on the way
// back.
//
// Callbacks: Start (finds the camera and the button, takes the orbit's first pitch and
// yaw from the level view's direction to the working point), LateUpdate (gestures, framing, camera
// pose, the read-outs), OnDestroy (lets go of the button and hides it). Reads EventSystem look
// pointers and lookDelta, the axis "Mouse ScrollWheel", the shown HUD elements. Writes the gameplay
// camera's transform. Fires nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/render/Rect.h"

namespace ws {

class Button;
class Camera;

enum class CameraView { Level, Orbit, Cab };

class CameraRig : public Component {
 public:
  Ref<Transform> target;       // the working point
  Ref<Transform> cab;          // the operator's seat; empty: no cab view
  Vector3 cabEye{0, 1.2f, 0};  // metres in cab's frame: the operator's eyes
  Ref<Camera> levelCamera;     // a vehicle's camera showing the level view; empty: none
  Ref<Transform> machine;      // its colliders never pull the camera in; empty: none
  std::string button = "/Canvas/GamePlay/TopBar/CameraButton";  // absolute path in the menus
  std::vector<std::string> hud{"/Canvas/Controls", "/Canvas/GamePlay"};  // roots to keep clear of
  CameraView view = CameraView::Level;  // the view now; the button cycles it
  float distance = 20;                  // metres from the orbit centre
  float minDistance = 6;                // metres
  float maxDistance = 45;               // metres
  float pitch = 30;                     // degrees the orbit looks down
  float minPitch = 5;                   // degrees
  float maxPitch = 80;                  // degrees
  float yaw = 0;                        // degrees the orbit looks along, from +z toward +x
  float turnRate = 0.3f;                // degrees per reference pixel of drag
  float zoomRate = 0.12f;               // share of the distance per wheel notch
  float groundHeight = 0;               // metres: the site's ground
  float minHeight = 1.5f;               // metres the camera keeps above the ground
  float clearance = 0.6f;               // metres kept in front of a solid thing in the way
  float follow = 6;                     // per second: how fast the orbit centre follows
  // Read-outs, every frame after the camera has moved (scripts check them):
  Vector2 targetScreen{-1, -1};  // the working point on screen, 0..1 of the width and height
                                 // from the bottom-left corner; (-1, -1) behind the camera
  bool targetClear = false;      // on screen, in front, and under no HUD element
  Vector2 freeMin{0, 0};         // the free area's bottom-left corner, 0..1 of the screen
  Vector2 freeMax{1, 1};         // its top-right corner, 0..1 of the screen

  // The next view: Level, Orbit, Cab (with a cab), Level again. The button calls it.
  void NextView();

  static void Reflect(TypeBuilder<CameraRig>& t);

 private:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void Enter(CameraView next);
  void ReadGestures();
  void Frame(bool now);  // obstacles and the free area; `now`: not just every few frames
  void Collect(const Transform& root, float backdrop);
  void PlaceOrbit(float blend);
  void PlaceCab();
  void Report();

  Ref<Transform> camera_;
  Ref<Camera> lens_;
  std::vector<Ref<GameObject>> hudRoots_;  // `hud`, found when the rig starts
  Ref<Button> bound_;
  int listener_ = 0;
  Vector3 levelPosition_{0};
  Quaternion levelRotation_{1, 0, 0, 0};
  std::vector<Ref<Component>> paused_;  // the level's view components switched off
  std::vector<Rect> obstacles_;         // screen pixels
  Rect free_;                           // screen pixels
  std::vector<Rect> framed_;            // the obstacles free_ was found for
  Rect framedScreen_;                   // and the screen
  int64_t hudFrame_ = -1;               // frame of the last look at the HUD
  Vector2 aim_{0, 0};                   // screen pixels where the working point is put
  Vector3 focus_{0};                    // the orbit centre, world
  int pinchA_ = 0, pinchB_ = 0;         // the two fingers of the pinch last frame
  float pinchSpan_ = 0;                 // pixels between them last frame; 0: no pinch
  bool idle_ = false;
};

}  // namespace ws

WORKSITE_ENUM(ws::CameraView, Level, Orbit, Cab)
