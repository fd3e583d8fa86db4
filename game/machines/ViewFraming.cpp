#include "game/machines/ViewFraming.h"

#include <algorithm>
#include <cmath>

namespace ws::ViewFraming {

namespace {

// `r` cut to `bounds`; false when nothing of it is left.
bool Clip(const Rect& r, const Rect& bounds, Rect& out) {
  const float x0 = std::max(r.x, bounds.x), y0 = std::max(r.y, bounds.y);
  const float x1 = std::min(r.xMax(), bounds.xMax()), y1 = std::min(r.yMax(), bounds.yMax());
  if (x1 <= x0 || y1 <= y0) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

float DistanceSquared(Vector2 a, Vector2 b) {
  const Vector2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

}  // namespace

// Every largest empty rectangle has its bottom and top on the screen's or an
// obstacle's horizontal edges, so trying each band between two such edges and the
// widest gap left in it finds one. Equal areas go to the one nearer the screen's
// centre, where a player looks first.
Rect FreeArea(const Rect& screen, const std::vector<Rect>& obstacles) {
  std::vector<Rect> inside;
  std::vector<float> edges{screen.y, screen.yMax()};
  for (const Rect& o : obstacles) {
    Rect c;
    if (!Clip(o, screen, c)) continue;
    inside.push_back(c);
    edges.push_back(c.y);
    edges.push_back(c.yMax());
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  Rect best;
  float bestArea = 0;
  const Vector2 centre = screen.center();
  std::vector<std::pair<float, float>> blocked;
  for (size_t i = 0; i < edges.size(); ++i) {
    for (size_t j = i + 1; j < edges.size(); ++j) {
      const float bottom = edges[i], top = edges[j];
      blocked.clear();
      for (const Rect& o : inside)
        if (o.y < top && o.yMax() > bottom) blocked.emplace_back(o.x, o.xMax());
      std::sort(blocked.begin(), blocked.end());
      float left = screen.x;
      auto consider = [&](float right) {
        if (right <= left) return;
        const Rect r{left, bottom, right - left, top - bottom};
        const float area = r.width * r.height;
        const bool larger = area > bestArea * (1 + 1e-5f);
        const bool equal = !larger && area >= bestArea * (1 - 1e-5f);
        if (larger || (equal && DistanceSquared(r.center(), centre) <
                                    DistanceSquared(best.center(), centre))) {
          best = r;
          bestArea = area;
        }
      };
      for (const auto& [x0, x1] : blocked) {
        consider(x0);
        left = std::max(left, x1);
      }
      consider(screen.xMax());
    }
  }
  return bestArea > 0 ? best : screen;
}

std::vector<Rect> Outermost(const std::vector<Rect>& rects) {
  auto inside = [](const Rect& a, const Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.xMax() <= b.xMax() && a.yMax() <= b.yMax();
  };
  std::vector<Rect> out;
  for (size_t i = 0; i < rects.size(); ++i) {
    bool covered = false;
    for (size_t j = 0; j < rects.size() && !covered; ++j)
      covered = j != i && inside(rects[i], rects[j]) && (!(rects[i] == rects[j]) || j < i);
    if (!covered) out.push_back(rects[i]);
  }
  return out;
}

Rect Inset(const Rect& area, float margin) {
  const float dx = std::min(margin, area.width * 0.5f);
  const float dy = std::min(margin, area.height * 0.5f);
  return {area.x + dx, area.y + dy, area.width - 2 * dx, area.height - 2 * dy};
}

bool UnderAny(Vector2 point, const std::vector<Rect>& obstacles) {
  return std::any_of(obstacles.begin(), obstacles.end(),
                     [&](const Rect& r) { return r.Contains(point); });
}

Vector3 OrbitForward(float pitchDegrees, float yawDegrees) {
  const float p = glm::radians(pitchDegrees), y = glm::radians(yawDegrees);
  return {std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)};
}

// The pixel's ray in the camera's frame is v; the rotation is a pitch about x followed
// by a yaw about y (the engine's Euler order with no roll). The pitch alone decides the
// height of the turned ray, so it is solved first: v.y cos(p) - v.z sin(p) = d.y, taking
// the root that keeps the ray pointing forward; the yaw then turns the ray's level part
// onto the target's.
Quaternion AimAt(const Vector3& eye, const Vector3& target, Vector2 screenPoint, Vector2 screenSize,
                 float fovDegrees) {
  Vector3 d = target - eye;
  if (glm::length(d) < 1e-6f) return Quaternion(1, 0, 0, 0);
  d = glm::normalize(d);
  const float tanHalf = std::tan(glm::radians(fovDegrees) * 0.5f);
  const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1;
  const Vector2 ndc{screenPoint.x / std::max(screenSize.x, 1.0f) * 2 - 1,
                    screenPoint.y / std::max(screenSize.y, 1.0f) * 2 - 1};
  const Vector3 v = glm::normalize(Vector3(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1));

  const float r = std::sqrt(v.y * v.y + v.z * v.z);
  const float phi = std::atan2(v.z, v.y);
  const float c = std::acos(std::clamp(d.y / r, -1.0f, 1.0f));
  float pitch = 0;
  float bestForward = -2;
  for (float candidate : {c - phi, -c - phi}) {
    const float wrapped = std::remainder(candidate, 2 * glm::pi<float>());
    const float forward = v.y * std::sin(wrapped) + v.z * std::cos(wrapped);
    if (forward > bestForward) {
      bestForward = forward;
      pitch = wrapped;
    }
  }
  const float turnedZ = v.y * std::sin(pitch) + v.z * std::cos(pitch);
  const float yaw = std::atan2(d.x, d.z) - std::atan2(v.x, turnedZ);
  return EulerToQuaternion({glm::degrees(pitch), glm::degrees(yaw), 0});
}

}  // namespace ws::ViewFraming
