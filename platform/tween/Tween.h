// Tweens: a value moved from where it is to an end value over a duration, with an ease.
//
//   Tween::MoveLocal(load, {0, 0, 0}, 0.25f).OnComplete([this] { Stack(); });
//   Tween::Float(*bar, [bar] { return bar->value; }, [bar](float v) { bar->SetValue(v); },
//                1.0f, 8.0f).SetDelay(2).OnUpdate([this] { ShowPercent(); });
//   Tween::Vector2(*hand, get, set, {500, 400}, 2).SetLoops(3).OnComplete(...);
//
// Every tween reads its start value when it starts, after its delay ("from where it
// is"), unless From() gives one. Defaults: ease OutQuad, no delay, one loop, game time
// (frozen at time scale 0; SetUnscaled for UI that animates while the game is paused).
// A tween watches its target (the transform, or the object passed to a value tween):
// once the target is destroyed the tween is dropped without touching it or running its
// actions. The completion action runs after the last loop only.
//
// A Tween is a small handle; it reads as inactive once its tween finished or was
// killed, and its operations then do nothing. Callables are stored inline (see
// InlineCallable): capture pointers and Refs, not containers.
#pragma once

#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenSystem.h"

namespace ws {

class Object;
class Transform;

class Tween {
 public:
  Tween() = default;

  // ---- Transform tweens (end values; durations in seconds) ----
  static Tween Move(Transform& t, const ws::Vector3& to, float duration);
  static Tween MoveLocal(Transform& t, const ws::Vector3& to, float duration);
  static Tween MoveX(Transform& t, float to, float duration);
  static Tween MoveY(Transform& t, float to, float duration);
  static Tween MoveZ(Transform& t, float to, float duration);
  static Tween MoveLocalX(Transform& t, float to, float duration);
  static Tween MoveLocalY(Transform& t, float to, float duration);
  static Tween MoveLocalZ(Transform& t, float to, float duration);
  // Euler end angles in degrees; each axis turns the shortest way (350 to 10 is +20).
  static Tween Rotate(Transform& t, const ws::Vector3& eulerTo, float duration);
  static Tween RotateLocal(Transform& t, const ws::Vector3& eulerTo, float duration);
  static Tween ScaleLocal(Transform& t, const ws::Vector3& to, float duration);
  // Local position along a Catmull-Rom curve from where the object is through every
  // waypoint (parent space), ending on the last, at constant speed before easing.
  // `resolution`: samples per segment used to measure the curve.
  static Tween PathLocal(Transform& t, std::span<const ws::Vector3> waypoints, float duration,
                         int resolution = 10);
  static Tween PathLocal(Transform& t, std::initializer_list<ws::Vector3> waypoints, float duration,
                         int resolution = 10) {
    return PathLocal(t, std::span<const ws::Vector3>(waypoints.begin(), waypoints.size()), duration,
                     resolution);
  }

  // ---- Value tweens through a getter `T()` and a setter `void(T)` ----
  // With a target, the tween is dropped once the target is destroyed and KillAll(target)
  // finds it; pass the object the getter and setter reach.
  template <class Get, class Set>
  static Tween Float(Object& target, Get&& get, Set&& set, float to, float duration) {
    return MakeValue<float>(&target, std::forward<Get>(get), std::forward<Set>(set), to, duration);
  }
  template <class Get, class Set>
  static Tween Float(Get&& get, Set&& set, float to, float duration) {
    return MakeValue<float>(nullptr, std::forward<Get>(get), std::forward<Set>(set), to, duration);
  }
  template <class Get, class Set>
  static Tween Vector2(Object& target, Get&& get, Set&& set, const ws::Vector2& to,
                       float duration) {
    return MakeValue<ws::Vector2>(&target, std::forward<Get>(get), std::forward<Set>(set), to,
                                  duration);
  }
  template <class Get, class Set>
  static Tween Vector2(Get&& get, Set&& set, const ws::Vector2& to, float duration) {
    return MakeValue<ws::Vector2>(nullptr, std::forward<Get>(get), std::forward<Set>(set), to,
                                  duration);
  }
  template <class Get, class Set>
  static Tween Vector3(Object& target, Get&& get, Set&& set, const ws::Vector3& to,
                       float duration) {
    return MakeValue<ws::Vector3>(&target, std::forward<Get>(get), std::forward<Set>(set), to,
                                  duration);
  }
  template <class Get, class Set>
  static Tween Vector3(Get&& get, Set&& set, const ws::Vector3& to, float duration) {
    return MakeValue<ws::Vector3>(nullptr, std::forward<Get>(get), std::forward<Set>(set), to,
                                  duration);
  }
  template <class Get, class Set>
  static Tween Color(Object& target, Get&& get, Set&& set, const ws::Color& to, float duration) {
    return MakeValue<ws::Color>(&target, std::forward<Get>(get), std::forward<Set>(set), to,
                                duration);
  }
  template <class Get, class Set>
  static Tween Color(Get&& get, Set&& set, const ws::Color& to, float duration) {
    return MakeValue<ws::Color>(nullptr, std::forward<Get>(get), std::forward<Set>(set), to,
                                duration);
  }

  // ---- Settings (chainable; ignored on an inactive tween) ----
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // `count` plays in all (1 = no repeat), or -1 to repeat until killed.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetUnscaled(bool unscaled = true);
  // Names the one property this tween's setter writes (any stable address: the
  // material, the field). When a tween that drives a property starts, after the tweens
  // started before it have advanced, an earlier live tween driving the same property is
  // dropped if nothing of it could show any more: it has no update or completion
  // action, runs on the same clock, is not paused, and would end no later than the new
  // one. Until then every update would write it and then overwrite it with the newer
  // value, so values, ends and actions are exactly those without the drop; a caller
  // that starts a fade every frame keeps one tween alive instead of one per frame.
  // Such tweens are stopped through KillAll on their target, not one by one.
  Tween& Drives(const void* property);
  // Explicit start value instead of the value at the start.
  Tween& From(float v) { return FromFloats(&v, 1); }
  Tween& From(const ws::Vector2& v) { return FromFloats(&v.x, 2); }
  Tween& From(const ws::Vector3& v) { return FromFloats(&v.x, 3); }
  Tween& From(const ws::Color& v) { return FromFloats(&v.r, 4); }
  // Runs after every update that moved the value, including the last.
  template <class F>
  Tween& OnUpdate(F&& action) {
    if (detail::TweenCore* c = core()) {
      detail::TweenPool::Extras(index_).onUpdate.Emplace(std::forward<F>(action));
      c->flags |= detail::kTweenHasUpdate;
    }
    return *this;
  }
  // Runs once, after the last loop. It may start tweens and kill tweens, this one's
  // target's included.
  template <class F>
  Tween& OnComplete(F&& action) {
    if (core()) detail::TweenPool::Extras(index_).onComplete.Emplace(std::forward<F>(action));
    return *this;
  }

  // ---- Control ----
  // Stops the tween where it is, without its completion action.
  void Kill();
  void Pause();
  void Play();
  // Not yet finished or killed.
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;

  // Kills the tweens whose target is `target`; for a GameObject also those of its
  // components and transform. Returns how many.
  static int KillAll(const Object& target);
  // Kills every tween.
  static void KillAll();

 private:
  friend struct detail::TweenPool;
  Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  detail::TweenCore* core() const { return detail::TweenPool::Find(index_, generation_); }
  Tween& FromFloats(const float* v, int components);
  static Tween AxisTween(bool local, int axis, Transform& t, float to, float duration);

  template <class V>
  static constexpr int kComponents = std::is_same_v<V, float>         ? 1
                                     : std::is_same_v<V, ws::Vector2> ? 2
                                     : std::is_same_v<V, ws::Vector3> ? 3
                                                                      : 4;
  template <class V>
  static void Pack(const V& v, float* out) {
    if constexpr (std::is_same_v<V, float>)
      out[0] = v;
    else if constexpr (std::is_same_v<V, ws::Color>) {
      out[0] = v.r;
      out[1] = v.g;
      out[2] = v.b;
      out[3] = v.a;
    } else
      for (int i = 0; i < kComponents<V>; ++i) out[i] = v[i];
  }
  template <class V>
  static V Unpack(const float* in) {
    if constexpr (std::is_same_v<V, float>)
      return in[0];
    else if constexpr (std::is_same_v<V, ws::Vector2>)
      return {in[0], in[1]};
    else if constexpr (std::is_same_v<V, ws::Vector3>)
      return {in[0], in[1], in[2]};
    else
      return ws::Color{in[0], in[1], in[2], in[3]};
  }

  template <class V, class Get, class Set>
  static Tween MakeValue(Object* target, Get&& get, Set&& set, const V& to, float duration) {
    static_assert(std::is_convertible_v<std::invoke_result_t<std::decay_t<Get>&>, V>,
                  "the getter must return the tweened type");
    static_assert(std::is_invocable_v<std::decay_t<Set>&, V>,
                  "the setter must take the tweened type");
    float end[4];
    Pack(to, end);
    Tween t =
        detail::TweenPool::Create(detail::TweenKind::Value, target, kComponents<V>, end, duration);
    if (detail::TweenCore* c = t.core()) {
      c->set.Emplace([s = std::decay_t<Set>(std::forward<Set>(set))](const float* v) mutable {
        s(Unpack<V>(v));
      });
      detail::TweenPool::Extras(t.index_).get.Emplace(
          [g = std::decay_t<Get>(std::forward<Get>(get))](float* out) mutable {
            Pack<V>(static_cast<V>(g()), out);
          });
    }
    return t;
  }

  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // slots start at generation 1: a default handle is inactive
};

}  // namespace ws
