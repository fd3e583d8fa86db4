/*
 * Creates tweens in a shared pool and configures them through small handles. The factories give
 * the pool a kind, a target transform and the end value as plain floats; the chained setters then
 * write into the tween's core. Each setter looks that core up first and changes nothing when there
 * is none, so calls on a handle that is no longer active have no effect.
 */
#include "platform/tween/Tween.h"

#include <cassert>

#include "platform/core/Transform.h"

namespace ws {
namespace {

using detail::TweenKind;
using detail::TweenPool;

// Hands the vector over as three consecutive floats starting at x, so Vector3 must keep x, y and z
// side by side in that order.
Tween Vector3Tween(TweenKind kind, Transform& t, const ws::Vector3& to, float duration) {
  return TweenPool::Create(kind, &t, 3, &to.x, duration);
}

}  // namespace

Tween Tween::Move(Transform& t, const ws::Vector3& to, float duration) {
  return Vector3Tween(TweenKind::Position, t, to, duration);
}
Tween Tween::MoveLocal(Transform& t, const ws::Vector3& to, float duration) {
  return Vector3Tween(TweenKind::LocalPosition, t, to, duration);
}
Tween Tween::Rotate(Transform& t, const ws::Vector3& eulerTo, float duration) {
  return Vector3Tween(TweenKind::Rotation, t, eulerTo, duration);
}
Tween Tween::RotateLocal(Transform& t, const ws::Vector3& eulerTo, float duration) {
  return Vector3Tween(TweenKind::LocalRotation, t, eulerTo, duration);
}
Tween Tween::ScaleLocal(Transform& t, const ws::Vector3& to, float duration) {
  return Vector3Tween(TweenKind::LocalScale, t, to, duration);
}

// Tweens a single float. The axis (0 for x, 1 for y, 2 for z) is written after Create, which has
// no parameter for it.
Tween Tween::AxisTween(bool local, int axis, Transform& t, float to, float duration) {
  Tween tw = TweenPool::Create(local ? TweenKind::LocalPositionAxis : TweenKind::PositionAxis, &t,
                               1, &to, duration);
  tw.core()->axis = static_cast<uint8_t>(axis);
  return tw;
}
Tween Tween::MoveX(Transform& t, float to, float d) { return AxisTween(false, 0, t, to, d); }
Tween Tween::MoveY(Transform& t, float to, float d) { return AxisTween(false, 1, t, to, d); }
Tween Tween::MoveZ(Transform& t, float to, float d) { return AxisTween(false, 2, t, to, d); }
Tween Tween::MoveLocalX(Transform& t, float to, float d) { return AxisTween(true, 0, t, to, d); }
Tween Tween::MoveLocalY(Transform& t, float to, float d) { return AxisTween(true, 1, t, to, d); }
Tween Tween::MoveLocalZ(Transform& t, float to, float d) { return AxisTween(true, 2, t, to, d); }

Tween Tween::PathLocal(Transform& t, std::span<const ws::Vector3> waypoints, float duration,
                       int resolution) {
  assert(!waypoints.empty() && "a path tween needs at least one waypoint");
  assert(resolution >= 1 && "path resolution is samples per segment, at least 1");
  // With asserts off, an empty path ends at the current position, which also avoids calling back()
  // on an empty span.
  const ws::Vector3 end = waypoints.empty() ? t.localPosition() : waypoints.back();
  Tween tw = TweenPool::Create(TweenKind::LocalPath, &t, 3, &end.x, duration);
  detail::TweenPath& path = TweenPool::AttachPath(tw.index_);
  // Drops any points the path storage already holds, so the list is exactly the start plus the
  // waypoints: three waypoints give four points.
  path.points.clear();
  path.points.push_back(t.localPosition());  // replaced by the position at the start
  path.points.insert(path.points.end(), waypoints.begin(), waypoints.end());
  path.resolution = resolution < 1 ? 1 : resolution;
  return tw;
}

Tween& Tween::SetEase(Ease ease) {
  if (detail::TweenCore* c = core()) c->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  assert(seconds >= 0 && "tween delay must not be negative");
  if (detail::TweenCore* c = core()) c->delay = seconds;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  assert((count >= 1 || count == -1) && "loops: a count of 1 or more, or -1 for ever");
  if (detail::TweenCore* c = core()) {
    // With asserts off, a count of 0 plays once instead; other counts are stored as given.
    c->loops = count == 0 ? 1 : count;
    // The flag is written both ways, so a later call with another loop type undoes an earlier
    // Yoyo.
    if (type == LoopType::Yoyo)
      c->flags |= detail::kTweenYoyo;
    else
      c->flags &= ~detail::kTweenYoyo;
  }
  return *this;
}

Tween& Tween::Drives(const void* property) {
  // The pool call gets only the slot index, so core() must first confirm that this handle still
  // has a tween there.
  if (core()) detail::TweenPool::SetDrives(index_, property);
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (detail::TweenCore* c = core()) {
    if (unscaled)
      c->flags |= detail::kTweenUnscaled;
    else
      c->flags &= ~detail::kTweenUnscaled;
  }
  return *this;
}

Tween& Tween::FromFloats(const float* v, int components) {
  if (detail::TweenCore* c = core()) {
    assert(components == c->components && "From() value does not match the tweened type");
    assert(c->kind != TweenKind::LocalPath && "a path tween starts where the object is");
    // The count must match the tween's own, 3 floats for Move or 1 for MoveX. Otherwise, and for
    // paths, the start value and its flag stay untouched when asserts are off.
    if (components == c->components && c->kind != TweenKind::LocalPath) {
      std::copy(v, v + components, c->from);
      c->flags |= detail::kTweenFromSet;
    }
  }
  return *this;
}

void Tween::Kill() {
  if (detail::TweenCore* c = core()) TweenPool::Kill(*c);
}

void Tween::Pause() {
  // Only sets a flag: a paused tween keeps its core, so IsActive stays true while IsPlaying turns
  // false, and Play can resume it.
  if (detail::TweenCore* c = core()) c->flags |= detail::kTweenPaused;
}

void Tween::Play() {
  if (detail::TweenCore* c = core()) c->flags &= ~detail::kTweenPaused;
}

bool Tween::IsActive() const { return core() != nullptr; }

bool Tween::IsPlaying() const {
  detail::TweenCore* c = core();
  return c && !(c->flags & detail::kTweenPaused);
}

int Tween::KillAll(const Object& target) { return TweenPool::KillAll(&target); }

// Clears the whole tween system, where the overload above is limited to one target.
void Tween::KillAll() { TweenSystem::Clear(); }

}  // namespace ws
