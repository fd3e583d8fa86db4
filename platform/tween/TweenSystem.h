// The pool and clock behind every tween.
//
// Tweens live in pooled slots that are never freed back to the heap: a finished or
// killed tween's slot, setter and actions are reused by the next tween, so starting and
// completing tweens in steady state allocates nothing. Slots sit in chunks that never
// move, which keeps callables stored inside them valid while the pool grows.
//
// Update advances the live tweens in the order they were started, so when several
// tweens drive one property the one started last writes last. A tween started during an
// update (from an update or completion action) first advances in the next update. A
// tween whose watched target was destroyed is dropped without being touched and without
// its actions.
//
// The frame loop calls Update in its tween phase with the frame's game and unscaled
// delta times (hooked up when the first tween starts, again after Engine::Reset).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InlineCallable.h"

namespace ws {

class Tween;

// How a tween with several loops plays them: each loop from the start again, or every
// second loop backwards.
enum class LoopType : uint8_t { Restart, Yoyo };

class TweenSystem {
 public:
  // Advances game-time tweens by `scaledDelta` and unscaled tweens by `unscaledDelta`
  // (seconds). Not re-entrant.
  static void Update(float scaledDelta, float unscaledDelta);
  // Drops every tween without calling its actions.
  static void Clear();
  // Tweens started and not yet finished or killed (including ones waiting out a delay).
  static int activeCount();
};

namespace detail {

enum class TweenKind : uint8_t {
  Value,     // any value through a getter and a setter
  Position,  // world position
  LocalPosition,
  PositionAxis,       // one world axis (x, y or z)
  LocalPositionAxis,  // one local axis
  Rotation,           // world Euler angles, each axis the shortest way
  LocalRotation,      // local Euler angles, each axis the shortest way
  LocalScale,
  LocalPath,  // local position along a Catmull-Rom path
};

// Slot flags.
enum : uint16_t {
  kTweenDead = 1,     // finished or killed; the slot is recycled in the next update
  kTweenStarted = 2,  // delay over, start value read
  kTweenPaused = 4,
  kTweenUnscaled = 8,     // runs on unscaled time
  kTweenWatched = 16,     // has a target whose destruction drops the tween
  kTweenFromSet = 32,     // start value given, not read at start
  kTweenYoyo = 64,        // odd loops play backwards
  kTweenHasUpdate = 128,  // an update action is set
  kTweenGeneral = 256,    // not a single float through a setter (no fast step)
  kTweenBackward = 512,   // the current loop plays backwards (odd yoyo loop)
};

// Inline capacities: enough for a few pointers or Refs and some numbers.
using TweenSetter = InlineCallable<void(const float*), 32>;
using TweenGetter = InlineCallable<void(float*), 32>;
using TweenAction = InlineCallable<void(), 48>;

// Path of a path tween: the object's position when the tween starts, then the
// waypoints. Buffers are pooled with their capacity.
struct TweenPath {
  std::vector<Vector3> points;
  std::vector<float> lengths;  // arc length from the start at each sample
  int resolution = 10;         // samples per segment
  // Measures the curve once points[0] is known.
  void Build();
  // The point at `progress` (0..1) of the curve's length; exact at every waypoint.
  Vector3 Evaluate(float progress) const;
  Vector3 PointOnSegment(int segment, float u) const;
};

// One tween's state. A plain step (inside a loop, nothing to start or finish) reads and
// writes only the first 64 bytes: the step fields, the values and the setter's call.
struct TweenCore {
  // ---- every step ----
  uint16_t flags = kTweenDead;
  TweenKind kind = TweenKind::Value;
  Ease ease = kDefaultEase;
  float elapsed = 0;   // seconds into the delay, then into the current loop
  float duration = 0;  // seconds of one loop
  float rate = 0;      // 1 / duration (0 for an instant tween)
  float from[4] = {};
  float to[4] = {};
  TweenSetter set;
  // ---- start, loop ends, completion, handles ----
  Ref<Object> target;
  uint32_t generation = 1;  // handles of earlier tweens in this slot read as dead
  uint32_t index = 0;       // of this slot in the pool
  int32_t loops = 1;        // plays in all; -1 forever
  int32_t loopsDone = 0;    // loops already played
  float delay = 0;          // seconds before the start
  uint8_t components = 1;   // floats in from/to
  uint8_t axis = 0;         // for the single-axis kinds
};

// What only starting, finishing and path tweens read.
struct TweenExtras {
  TweenGetter get;
  TweenAction onUpdate;
  TweenAction onComplete;
  std::unique_ptr<TweenPath> path;  // path tweens only; recycled with the slot
  const void* drives = nullptr;     // the property named by Tween::Drives
  uint32_t prevIndex = 0;           // the tween of that property made before this one
  uint32_t prevGeneration = 0;      // (0: none)
};

// Pool access for the Tween handle.
struct TweenPool {
  static Tween Create(TweenKind kind, Object* target, int components, const float* to,
                      float duration);
  // The slot of a live tween, or nullptr when it finished, was killed or never existed.
  static TweenCore* Find(uint32_t index, uint32_t generation);
  static TweenExtras& Extras(uint32_t index);
  static TweenPath& AttachPath(uint32_t index);
  static void Kill(TweenCore& core);
  static void SetDrives(uint32_t index, const void* property);
  static int KillAll(const Object* target);
};

}  // namespace detail
}  // namespace ws

WORKSITE_ENUM(ws::LoopType, Restart, Yoyo)
