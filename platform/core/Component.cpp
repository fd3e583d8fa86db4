/*
 * Carries the parts of a component that need the engine: its memory, its enabled state and its
 * access to timed calls and routines. SetEnabled turns a flag change into an activation or
 * deactivation, which Engine answers with OnEnable or OnDisable and its callback lists. The base
 * callbacks set bits in noCallbackMask_ that Engine reads to drop a component from a list. Invoke
 * and the by-name StartRoutine look the operation up in the reflected type first, then hand it to
 * the engine's TimedCalls or run it.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "platform/core/TimedCalls.h"

namespace ws {

// Destruction bumps the version just as construction does, so a cache keyed on it notices both.
Component::~Component() { ++componentsVersion_; }

// ---- pooled allocation: size classes of 16 bytes up to 1 KiB, carved from 64 KiB
// blocks that live for the whole run; larger components use the global heap.
namespace {
constexpr size_t kGranule = 16, kMaxPooled = 1024, kBlock = 64 * 1024;
struct FreeNode {
  FreeNode* next;
};
struct SizeClass {
  FreeNode* free = nullptr;
  char* cursor = nullptr;
  char* end = nullptr;
};
SizeClass& ClassFor(size_t size) {
  // Index 1 serves sizes 1 to 16 and index 64 serves 1009 to 1024, hence the extra entry.
  static SizeClass classes[kMaxPooled / kGranule + 1];
  return classes[(size + kGranule - 1) / kGranule];
}
}  // namespace

// Under the address sanitizer every component comes from the global heap, so a use of a
// destroyed component through a stale pointer is reported rather than landing in a
// recycled slot.
#if defined(__SANITIZE_ADDRESS__)
#define WORKSITE_COMPONENT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WORKSITE_COMPONENT_POOL 0
#endif
#endif
#ifndef WORKSITE_COMPONENT_POOL
#define WORKSITE_COMPONENT_POOL 1
#endif

void* Component::operator new(size_t size) {
  if (!WORKSITE_COMPONENT_POOL || size > kMaxPooled) return ::operator new(size);
  SizeClass& c = ClassFor(size);
  // Freed slots are reused before new memory is carved, the latest freed one first.
  if (c.free) {
    FreeNode* n = c.free;
    c.free = n->next;
    return n;
  }
  // Rounds up to whole granules as ClassFor does: 40 bytes give (40 + 15) / 16 = 3 granules, a
  // 48-byte slot. Both must round alike, or a recycled slot could be too small for its next user.
  size_t slot = (size + kGranule - 1) / kGranule * kGranule;
  // A 64 KiB block holds 1365 slots of 48 bytes; the 16 bytes left over cannot hold another, so a
  // new block is begun.
  if (!c.cursor || static_cast<size_t>(c.end - c.cursor) < slot) {
    c.cursor = static_cast<char*>(::operator new(kBlock));
    c.end = c.cursor + kBlock;
  }
  void* p = c.cursor;
  c.cursor += slot;
  return p;
}

// The size must equal the one given to operator new, as it picks the list the slot returns to. The
// virtual destructor makes delete through a base pointer pass the size of the real type.
void Component::operator delete(void* p, size_t size) {
  if (!p) return;
  if (!WORKSITE_COMPONENT_POOL || size > kMaxPooled) {
    ::operator delete(p);
    return;
  }
  SizeClass& c = ClassFor(size);
  // The dead component's own storage holds the link; the smallest slot, 16 bytes, has room for it.
  auto* n = static_cast<FreeNode*>(p);
  n->next = c.free;
  c.free = n;
}

Transform& Component::transform() const { return gameObject_->transform(); }

const TypeInfo& Component::type() const { return *type_; }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive object only the flag changes, and no callback runs.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
  if (on) {
    if (!awoken_) {
      // Set before the call, so a nested SetEnabled inside Awake cannot run Awake twice.
      awoken_ = true;
      Awake();
    }
    Engine::Get().OnComponentActivated(*this);
  } else {
    Engine::Get().OnComponentDeactivated(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

// Base callbacks mark themselves unused, so the engine stops calling them.
void Component::FixedUpdate() { noCallbackMask_ |= kFrameCallbackBits[0]; }
// An Update pass still calls this once for a component without an override. RunList sees the bit
// on its next pass and unlists the component, and enabling it again does not list it.
void Component::Update() { noCallbackMask_ |= kFrameCallbackBits[1]; }
void Component::LateUpdate() { noCallbackMask_ |= kFrameCallbackBits[2]; }
void Component::OnTriggerEnter(Collider&) { noCallbackMask_ |= kTriggerEnter; }
void Component::OnTriggerStay(Collider&) { noCallbackMask_ |= kTriggerStay; }
void Component::OnTriggerExit(Collider&) { noCallbackMask_ |= kTriggerExit; }
void Component::OnCollisionEnter(const Collision&) { noCallbackMask_ |= kCollisionEnter; }
void Component::OnCollisionExit(const Collision&) { noCallbackMask_ |= kCollisionExit; }

// ---- timed calls
static const OperationInfo* InvokableOperation(const Component& c, std::string_view name) {
  const OperationInfo* op = c.type().FindOperation(name, nullptr);
  if (!op)
    Log::Warning("Trying to Invoke method: " + c.type().name + "." + std::string(name) +
                 " couldn't be called.");
  return op;
}

// The due time is absolute: at game time 10 a delay of 2 gives 12, and a negative delay counts as
// 0. The closing 0 is a repeat time that InvokeRepeating refuses.
void Component::Invoke(std::string_view operation, float delaySeconds) {
  if (const OperationInfo* op = InvokableOperation(*this, operation))
    Engine::Get().timedCalls().Schedule(*this, *op, Time::time() + std::max(0.0f, delaySeconds), 0);
}

void Component::InvokeRepeating(std::string_view operation, float delaySeconds,
                                float repeatSeconds) {
  if (repeatSeconds <= 0) {
    Log::Error("InvokeRepeating needs a repeat time above 0: " + std::string(operation));
    return;
  }
  if (const OperationInfo* op = InvokableOperation(*this, operation))
    Engine::Get().timedCalls().Schedule(*this, *op, Time::time() + std::max(0.0f, delaySeconds),
                                        repeatSeconds);
}

void Component::CancelInvoke(std::string_view operation) {
  Engine::Get().timedCalls().Cancel(*this, operation);
}
void Component::CancelInvoke() { Engine::Get().timedCalls().CancelAll(*this); }
bool Component::IsInvoking(std::string_view operation) const {
  return Engine::Get().timedCalls().IsPending(*this, operation);
}

// ---- routines
RoutineHandle Component::StartRoutine(Routine routine) {
  // Only the object's active state counts here; a disabled component on an active object can still
  // start routines.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Warning("Routine couldn't be started because the game object '" +
                 (gameObject_ ? gameObject_->name : std::string("?")) + "' is inactive!");
    return {};
  }
  return Engine::Get().routines().Start(*this, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string_view operation) {
  const OperationInfo* op = type().FindOperation(operation, nullptr);
  // A plain operation is refused too, because it would start no routine and newest() would then
  // report an unrelated one.
  if (!op || !op->isRoutine) {
    Log::Warning("No routine " + type().name + "." + std::string(operation));
    return {};
  }
  // The operation starts itself on this component; report the newest routine.
  RoutineScheduler& s = Engine::Get().routines();
  std::string err;
  op->call(type().fromComponent(this), Value(), err);
  return s.newest();
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Get().routines().Stop(handle); }
void Component::StopAllRoutines() { Engine::Get().routines().StopAll(*this); }

}  // namespace ws
