// Base of every component. A component belongs to one GameObject and receives the
// engine callbacks it overrides:
//   Awake      once, when its object first becomes active in the hierarchy
//   OnEnable   each time it becomes enabled and active; OnDisable the reverse
//   Start      once, before its first fixed step or update
//   FixedUpdate every fixed step (default 0.02 s of game time), before the physics step
//   Update / LateUpdate every frame
//   OnDestroy  when destroyed (end of frame)
//   trigger / collision / particle callbacks after each physics step
// A component never gets a fixed step or a contact callback before its Start.
// Components that do not override Update/FixedUpdate/LateUpdate cost nothing per frame.
//
// Cheap to include: the object, the transform and reflection are declared here only.
// Include GameObject.h to call GetComponent, Transform.h to use transform(), Routine.h to
// start a coroutine, and Reflection.h in the .cpp that defines a component's Reflect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/RoutineHandle.h"

namespace ws {

class GameObject;
class Transform;
class TypeInfo;
template <class T>
class TypeBuilder;
class Routine;
// Defined by the physics module.
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  // The reflected type of this component (registered with WORKSITE_COMPONENT).
  const TypeInfo& type() const;

  // Behaviour enabled flag (Transform is always enabled).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Start has run (facilities that call back into components skip those that have not).
  bool started() const { return started_; }

  // The first component of type T on this object. G is always GameObject: naming it
  // through a parameter lets this header leave GameObject incomplete, so only the
  // callers need GameObject.h.
  template <class T, class G = GameObject>
  T* GetComponent() const {
    return static_cast<G*>(gameObject_)->template GetComponent<T>();
  }
  bool CompareTag(std::string_view tag) const;

  // Timed calls of a reflected operation by name, in game time.
  void Invoke(std::string_view operation, float delaySeconds);
  void InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();  // all of this component's timed calls
  bool IsInvoking(std::string_view operation) const;

  // Routines run on this component: StartRoutine runs the routine at once up to its
  // first wait. They stop when the component is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  // Starts a reflected routine operation by name (with no argument).
  RoutineHandle StartRoutine(std::string_view operation);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Components come from per-size pools, so components made one after another sit
  // next to each other in memory and the per-frame passes walk them cache-friendly.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  // ---- Contact callbacks in use ----
  // The base contact callbacks mark themselves when they run (the component does not
  // override them), so physics stops calling them: true until that happened.
  enum ContactCallback : uint8_t {
    kTriggerEnter = 8,
    kTriggerStay = 16,
    kTriggerExit = 32,
    kCollisionEnter = 64,
    kCollisionExit = 128,
  };
  bool UsesContactCallback(ContactCallback which) const { return !(noCallbackMask_ & which); }
  // Grows whenever a component is made or destroyed, so a facility that caches which
  // callbacks an object's components use knows when to look again.
  static uint64_t componentsVersion() { return componentsVersion_; }

  // ---- Engine callbacks: override what the component uses. ----
  // The per-frame and contact callbacks are below, private: a component subscribes to
  // one by overriding it, and an override cannot call the base one, which would take
  // the component off that callback's list for good.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Particles of `system`'s object hit this component's object; or, on the particle
  // system's own object, `other` was hit. `count` particles hit in this frame.
  virtual void OnParticleCollision(GameObject& /*other*/, int /*count*/) {}

 protected:
  Component() { ++componentsVersion_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend struct EngineInternals;
  friend class PhysicsScene;  // delivers the contact callbacks

  // Subscribed to by overriding (see above). Each base implementation marks the
  // callback unused in noCallbackMask_ when it runs.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnTriggerEnter(Collider& other);
  virtual void OnTriggerStay(Collider& other);
  virtual void OnTriggerExit(Collider& other);
  virtual void OnCollisionEnter(const Collision& collision);
  virtual void OnCollisionExit(const Collision& collision);

  // The frame-callback bits of noCallbackMask_, in the order of the engine's lists
  // (fixed, update, late); the contact-callback bits are ContactCallback's.
  static constexpr uint8_t kFrameCallbackBits[3] = {1, 2, 4};
  // Set by the base implementations: the engine drops this component from that list
  // and physics skips the contact callback.
  // First, next to the vtable pointer: the per-frame passes read both.
  uint8_t noCallbackMask_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledState_ = false;  // last state announced by OnEnable/OnDisable
  bool pendingStart_ = false;
  // The flags above share the base's tail padding; a component header is 40 bytes,
  // so the per-frame passes touch as little memory as possible. (The positions in the
  // engine's per-frame lists live in the engine, by object slot.)
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  static inline uint64_t componentsVersion_ = 0;
};

}  // namespace ws
