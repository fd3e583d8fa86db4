#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace ws {
namespace detail {
namespace {

constexpr uint32_t kChunkBits = 10;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kChunkMask = kChunkSize - 1;

// Slots are allocated a chunk at a time and never move.
struct Chunk {
  TweenCore core[kChunkSize];
  TweenExtras extras[kChunkSize];
};

struct Pool {
  std::vector<std::unique_ptr<Chunk>> chunks;
  uint32_t slotsMade = 0;
  std::vector<uint32_t> free;     // last freed first: its memory is still warm
  std::vector<TweenCore*> order;  // live slots in start order
  std::vector<std::unique_ptr<TweenPath>> freePaths;
  // The latest tween made of each property named by Tween::Drives: index, generation.
  std::unordered_map<const void*, std::pair<uint32_t, uint32_t>> drivers;
  int live = 0;
  bool updating = false;
  bool hooked = false;
  bool resetHookAdded = false;
  int hook = -1;

  TweenCore& core(uint32_t i) { return chunks[i >> kChunkBits]->core[i & kChunkMask]; }
  TweenExtras& extras(uint32_t i) { return chunks[i >> kChunkBits]->extras[i & kChunkMask]; }
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

// Runs the pool in the frame's tween phase; Engine::Reset drops the tweens and the hook.
void Install(Pool& p) {
  if (p.hooked) return;
  Engine& engine = Engine::Get();
  p.hook = engine.AddHook(FramePhase::Tweens, [] {
    TweenSystem::Update(Time::deltaTime(), Time::unscaledDeltaTime());
  });
  p.hooked = true;
  if (!p.resetHookAdded) {
    p.resetHookAdded = true;
    Engine::AddResetHook([] {
      Pool& pool = ThePool();
      TweenSystem::Clear();
      if (pool.hooked) Engine::Get().RemoveHook(pool.hook);
      pool.hooked = false;
    });
  }
}

void MarkDead(Pool& p, TweenCore& c) {
  if (c.flags & kTweenDead) return;
  c.flags |= kTweenDead;
  if (++c.generation == 0) c.generation = 1;  // 0 is the default handle's
  --p.live;
}

// Returns a dead slot to the free list with its callables destroyed (they may hold
// resources) and its path buffers kept for the next path tween.
[[gnu::noinline]] void Release(Pool& p, uint32_t index) {
  TweenCore& c = p.core(index);
  TweenExtras& x = p.extras(index);
  c.set.Reset();
  c.target.reset();
  x.get.Reset();
  x.onUpdate.Reset();
  x.onComplete.Reset();
  if (x.drives) {
    auto it = p.drivers.find(x.drives);
    if (it != p.drivers.end() && it->second.first == index) p.drivers.erase(it);
    x.drives = nullptr;
  }
  if (x.path) p.freePaths.push_back(std::move(x.path));
  p.free.push_back(index);
}

Vector3 Vec3(const float* v) { return {v[0], v[1], v[2]}; }

// Reads the start value (unless given) and prepares what the kind needs.
void Startup(TweenCore& c, TweenExtras& x, Object* target) {
  const bool read = !(c.flags & kTweenFromSet);
  auto store = [&](const Vector3& v) {
    if (read) c.from[0] = v.x, c.from[1] = v.y, c.from[2] = v.z;
  };
  // Every kind but Value targets a transform; a value tween's target may be anything.
  auto* t = c.kind == TweenKind::Value ? nullptr : static_cast<Transform*>(target);
  switch (c.kind) {
    case TweenKind::Value:
      if (read) x.get(c.from);
      break;
    case TweenKind::Position:
      store(t->position());
      break;
    case TweenKind::LocalPosition:
      store(t->localPosition());
      break;
    case TweenKind::PositionAxis:
      if (read) c.from[0] = t->position()[c.axis];
      break;
    case TweenKind::LocalPositionAxis:
      if (read) c.from[0] = t->localPosition()[c.axis];
      break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation:
      store(c.kind == TweenKind::Rotation ? t->eulerAngles() : t->localEulerAngles());
      // Unwrap each end angle to the nearest turn: the mix then goes the shortest way.
      for (int i = 0; i < 3; ++i) c.to[i] = c.from[i] + Mathf::DeltaAngle(c.from[i], c.to[i]);
      break;
    case TweenKind::LocalScale:
      store(t->localScale());
      break;
    case TweenKind::LocalPath:
      x.path->points[0] = t->localPosition();
      x.path->Build();
      break;
  }
}

inline void Apply(TweenCore& c, TweenExtras& x, Object* target, float e) {
  // from·(1−e) + to·e lands exactly on both ends.
  float v[4];
  for (int i = 0; i < c.components; ++i) v[i] = c.from[i] * (1 - e) + c.to[i] * e;
  // Every kind but Value targets a transform; a value tween's target may be anything.
  auto* t = c.kind == TweenKind::Value ? nullptr : static_cast<Transform*>(target);
  switch (c.kind) {
    case TweenKind::Value:
      c.set(v);
      break;
    case TweenKind::Position:
      t->SetPosition(Vec3(v));
      break;
    case TweenKind::LocalPosition:
      t->SetLocalPosition(Vec3(v));
      break;
    case TweenKind::PositionAxis: {
      Vector3 p = t->position();
      p[c.axis] = v[0];
      t->SetPosition(p);
      break;
    }
    case TweenKind::LocalPositionAxis: {
      Vector3 p = t->localPosition();
      p[c.axis] = v[0];
      t->SetLocalPosition(p);
      break;
    }
    case TweenKind::Rotation:
      t->SetEulerAngles(Vec3(v));
      break;
    case TweenKind::LocalRotation:
      t->SetLocalEulerAngles(Vec3(v));
      break;
    case TweenKind::LocalScale:
      t->SetLocalScale(Vec3(v));
      break;
    case TweenKind::LocalPath:
      t->SetLocalPosition(x.path->Evaluate(e));
      break;
  }
}

// Seconds of play left, counting the delay not yet waited; -1 for endless loops.
float Remaining(const TweenCore& c) {
  if (c.loops < 0) return -1;
  const float plays = c.duration * static_cast<float>(c.loops - c.loopsDone);
  return c.flags & kTweenStarted ? plays - c.elapsed : c.delay - c.elapsed + plays;
}

// `c` drives a property and has just read its start value: the tweens made before it
// come before it in the update order and have written for this update already. The
// one of that property made just before `c` goes when nothing of it could show any
// more (see Tween::Drives).
void Supersede(Pool& p, TweenCore& c, const TweenExtras& x) {
  if (x.prevGeneration == 0) return;
  TweenCore* older = &p.core(x.prevIndex);
  if (older->generation != x.prevGeneration || (older->flags & kTweenDead)) return;
  const TweenExtras& ox = p.extras(older->index);
  if (ox.drives != x.drives || ox.onUpdate || ox.onComplete) return;
  if ((older->flags & (kTweenPaused | kTweenHasUpdate)) ||
      (older->flags & kTweenUnscaled) != (c.flags & kTweenUnscaled))
    return;
  const float mine = Remaining(c), theirs = Remaining(*older);
  if (mine < 0 || theirs < 0 || theirs > mine) return;
  MarkDead(p, *older);
}

// Start, loop ends, completion and dropped targets: everything but a plain step. Out
// of line so that the plain step keeps its registers.
[[gnu::noinline]] void Advance(Pool& p, TweenCore& c, TweenExtras& x, float dt) {
  Object* target = nullptr;
  if (c.flags & kTweenWatched) {
    target = c.target.get();
    if (!target) {  // destroyed: drop without touching it or running actions
      MarkDead(p, c);
      return;
    }
  }
  if (c.flags & kTweenPaused) return;
  if (!(c.flags & kTweenStarted)) {
    c.elapsed += dt;
    if (c.elapsed < c.delay) return;
    dt = c.elapsed - c.delay;  // the part of this step past the delay
    c.elapsed = 0;
    Startup(c, x, target);
    c.flags |= kTweenStarted;
    if (x.drives) Supersede(p, c, x);
  } else if (dt == 0) {
    return;  // frozen (time scale 0): nothing moves, no update action
  }

  c.elapsed += dt;
  bool finished = false;
  if (c.duration <= 0) {
    finished = true;
    if (c.loops > 0) c.loopsDone = c.loops - 1;
  } else {
    while (c.elapsed >= c.duration) {
      if (c.loops >= 0 && c.loopsDone + 1 >= c.loops) {
        finished = true;
        break;
      }
      ++c.loopsDone;
      c.elapsed -= c.duration;
    }
  }
  const bool backward = (c.flags & kTweenYoyo) && (c.loopsDone & 1);
  if (backward)
    c.flags |= kTweenBackward;
  else
    c.flags &= ~kTweenBackward;
  const float t = finished ? 1.0f : c.elapsed * c.rate;
  Apply(c, x, target, EaseProgress(c.ease, backward ? 1 - t : t));

  if (c.flags & kTweenHasUpdate) x.onUpdate();
  if (finished && !(c.flags & kTweenDead)) {
    MarkDead(p, c);
    if (x.onComplete) x.onComplete();
  }
}

}  // namespace

// ---------------------------------------------------------------- pool access

Tween TweenPool::Create(TweenKind kind, Object* target, int components, const float* to,
                        float duration) {
  assert(duration >= 0 && "tween duration must not be negative");
  assert(components >= 1 && components <= 4);
  Pool& p = ThePool();
  Install(p);
  uint32_t index;
  if (!p.free.empty()) {
    index = p.free.back();
    p.free.pop_back();
  } else {
    if ((p.slotsMade & kChunkMask) == 0) p.chunks.push_back(std::make_unique<Chunk>());
    index = p.slotsMade++;
  }
  TweenCore& c = p.core(index);
  c.target = target;
  c.flags = target ? kTweenWatched : 0;
  c.kind = kind;
  c.ease = kDefaultEase;
  c.loops = 1;
  c.loopsDone = 0;
  c.delay = 0;
  c.duration = duration;
  c.elapsed = 0;
  c.components = static_cast<uint8_t>(components);
  c.axis = 0;
  std::copy(to, to + components, c.to);
  c.rate = duration > 0 ? 1 / duration : 0;
  c.index = index;
  if (kind != TweenKind::Value || components != 1) c.flags |= kTweenGeneral;
  p.order.push_back(&c);
  ++p.live;
  return Tween(index, c.generation);
}

TweenCore* TweenPool::Find(uint32_t index, uint32_t generation) {
  Pool& p = ThePool();
  if (index >= p.slotsMade) return nullptr;
  TweenCore& c = p.core(index);
  return c.generation == generation && !(c.flags & kTweenDead) ? &c : nullptr;
}

TweenExtras& TweenPool::Extras(uint32_t index) { return ThePool().extras(index); }

TweenPath& TweenPool::AttachPath(uint32_t index) {
  Pool& p = ThePool();
  TweenExtras& x = p.extras(index);
  if (!x.path) {
    if (p.freePaths.empty()) {
      x.path = std::make_unique<TweenPath>();
    } else {
      x.path = std::move(p.freePaths.back());
      p.freePaths.pop_back();
    }
  }
  return *x.path;
}

void TweenPool::Kill(TweenCore& core) { MarkDead(ThePool(), core); }

void TweenPool::SetDrives(uint32_t index, const void* property) {
  Pool& p = ThePool();
  TweenExtras& x = p.extras(index);
  if (x.drives) return;  // named once, when the tween is made
  x.drives = property;
  auto [it, fresh] = p.drivers.try_emplace(property, index, p.core(index).generation);
  x.prevIndex = fresh ? 0 : it->second.first;
  x.prevGeneration = fresh ? 0 : it->second.second;
  it->second = {index, p.core(index).generation};
}

int TweenPool::KillAll(const Object* target) {
  Pool& p = ThePool();
  const auto* go = dynamic_cast<const GameObject*>(target);
  int killed = 0;
  for (TweenCore* slot : p.order) {
    TweenCore& c = *slot;
    if (c.flags & kTweenDead) continue;
    Object* o = c.target.get();
    if (!o) continue;
    bool match = o == target;
    if (!match && go) {
      const auto* comp = dynamic_cast<const Component*>(o);
      match = comp && &comp->gameObject() == go;
    }
    if (match) {
      MarkDead(p, c);
      ++killed;
    }
  }
  return killed;
}

}  // namespace detail

// ---------------------------------------------------------------- update

void TweenSystem::Update(float scaledDelta, float unscaledDelta) {
  using namespace detail;
  Pool& p = ThePool();
  assert(!p.updating && "TweenSystem::Update is not re-entrant");
  if (p.updating) return;
  p.updating = true;
  // Tweens started during this pass sit past `n` and wait for the next update.
  const size_t n = p.order.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    TweenCore& c = *p.order[i];
    const uint16_t flags = c.flags;
    const float dt = (flags & kTweenUnscaled) ? unscaledDelta : scaledDelta;
    const float elapsed = c.elapsed + dt;
    // The common case stays in this loop: a running float tween stepping inside its
    // current loop, with no target to check and no action to run.
    constexpr uint16_t kFastMask =
        kTweenDead | kTweenStarted | kTweenPaused | kTweenWatched | kTweenHasUpdate | kTweenGeneral;
    if ((flags & kFastMask) == kTweenStarted && elapsed < c.duration) [[likely]] {
      if (dt != 0) {
        c.elapsed = elapsed;
        float t = elapsed * c.rate;
        if (flags & kTweenBackward) t = 1 - t;
        const float e = EaseProgress(c.ease, t);
        const float v = c.from[0] * (1 - e) + c.to[0] * e;
        c.set(&v);
      }
    } else if (!(flags & kTweenDead)) {
      Advance(p, c, p.extras(c.index), dt);
    }
    if (c.flags & kTweenDead) [[unlikely]] {
      Release(p, c.index);
    } else {
      if (kept != i) p.order[kept] = &c;  // only write when something was dropped
      ++kept;
    }
  }
  for (size_t i = n; i < p.order.size(); ++i) p.order[kept++] = p.order[i];
  p.order.resize(kept);
  p.updating = false;
}

void TweenSystem::Clear() {
  using namespace detail;
  Pool& p = ThePool();
  for (TweenCore* c : p.order) MarkDead(p, *c);
  if (p.updating) return;  // the running pass recycles them
  for (TweenCore* c : p.order) Release(p, c->index);
  p.order.clear();
}

int TweenSystem::activeCount() { return detail::ThePool().live; }

// ---------------------------------------------------------------- paths

namespace detail {

Vector3 TweenPath::PointOnSegment(int segment, float u) const {
  // Uniform Catmull-Rom through the points. Past either end the missing neighbour is
  // mirrored, so the curve leaves the start and reaches the end along its chord.
  const int last = static_cast<int>(points.size()) - 1;
  const Vector3& p1 = points[segment];
  const Vector3& p2 = points[segment + 1];
  const Vector3 p0 = segment > 0 ? points[segment - 1] : p1 + (p1 - p2);
  const Vector3 p3 = segment + 2 <= last ? points[segment + 2] : p2 + (p2 - p1);
  const float u2 = u * u, u3 = u2 * u;
  return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

void TweenPath::Build() {
  const int segments = static_cast<int>(points.size()) - 1;
  if (resolution < 1) resolution = 1;
  lengths.clear();
  lengths.push_back(0);
  float total = 0;
  for (int s = 0; s < segments; ++s) {
    Vector3 prev = points[s];
    for (int k = 1; k <= resolution; ++k) {
      const Vector3 next =
          k == resolution ? points[s + 1] : PointOnSegment(s, static_cast<float>(k) / resolution);
      total += glm::length(next - prev);
      lengths.push_back(total);
      prev = next;
    }
  }
}

Vector3 TweenPath::Evaluate(float progress) const {
  const int segments = static_cast<int>(points.size()) - 1;
  const float total = lengths.back();
  if (segments <= 0 || total <= 0 || progress >= 1) return points.back();
  if (progress <= 0) return points.front();
  // The sample interval that holds this distance, then the curve parameter inside it.
  const float d = progress * total;
  const auto it = std::upper_bound(lengths.begin(), lengths.end(), d);
  const int sample = static_cast<int>(it - lengths.begin()) - 1;  // lengths[sample] <= d
  const float span = lengths[sample + 1] - lengths[sample];
  const float frac = span > 0 ? (d - lengths[sample]) / span : 0;
  const int segment = sample / resolution;
  const float u = (static_cast<float>(sample % resolution) + frac) / resolution;
  if (u <= 0) return points[segment];
  return PointOnSegment(segment, u);
}

}  // namespace detail
}  // namespace ws
