// The framing math of the camera rig, free of scene objects so it can be checked on its
// own: where on the screen the working point may sit (the free area between the shown
// controls), and how to turn a camera so that a world point lands on a chosen pixel.
// Screen rectangles and points are in pixels with the origin at the bottom-left corner.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace ws::ViewFraming {

// The largest rectangle of `screen` that overlaps none of `obstacles` (parts of them
// outside the screen do not count). Rectangles that only touch an obstacle's edge do
// not overlap it. With nothing free (the obstacles cover the screen) it is `screen`.
Rect FreeArea(const Rect& screen, const std::vector<Rect>& obstacles);

// `rects` without those that lie wholly inside another (a button's label, its key
// caption): they change nothing about the free area, and the search is quadratic in the
// number of edges. Of equal rectangles one is kept.
std::vector<Rect> Outermost(const std::vector<Rect>& rects);

// `area` shrunk by `margin` on every side, but never below its centre point.
Rect Inset(const Rect& area, float margin);

// Whether `point` lies inside one of `obstacles`.
bool UnderAny(Vector2 point, const std::vector<Rect>& obstacles);

// The rotation without roll of a camera at `eye` (vertical field of view `fovDegrees`,
// looking along its +z with +y up) on a screen of `screenSize` pixels that shows `target`
// at `screenPoint`. A point that cannot be reached that way (the target straight above
// the eye with the pixel low on the screen) is brought as near as the pitch allows.
Quaternion AimAt(const Vector3& eye, const Vector3& target, Vector2 screenPoint, Vector2 screenSize,
                 float fovDegrees);

// The unit direction a camera with pitch (degrees, positive looks down) and yaw
// (degrees, positive turns right) looks along.
Vector3 OrbitForward(float pitchDegrees, float yawDegrees);

}  // namespace ws::ViewFraming
