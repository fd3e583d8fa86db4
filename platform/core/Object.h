// Base of every engine object (game objects and components) and the weak handle
// `Ref<T>` that game code keeps instead of raw pointers.
//
// Every live Object owns a slot in one table; a Ref stores the slot and the slot's
// generation, so a Ref to a destroyed object reads as empty (`if (ref)` is false)
// without keeping anything alive. Lookups are one indexed load and one compare.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace ws {

class Object;

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// Slot 0 is never used, so a default Ref{} is empty.
std::vector<ObjectSlot>& ObjectSlots();
inline Object* LookupObject(uint32_t slot, uint32_t generation) {
  auto& slots = ObjectSlots();
  if (slot == 0 || slot >= slots.size()) return nullptr;
  const ObjectSlot& s = slots[slot];
  return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Unique for the run, never reused (slot and its generation).
  uint64_t GetInstanceID() const { return (uint64_t(generation_) << 32) | slot_; }
  // True once Destroy has been asked for (the object lives until the end of the frame).
  bool IsDestroying() const { return destroying_; }

 protected:
  Object();

 private:
  template <class T>
  friend class Ref;
  friend class Engine;
  friend class GameObject;
  friend struct EngineInternals;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  bool destroying_ = false;
};

// Weak handle to an Object-derived T; empty once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit, like assigning a reference in scene code
    if (target) {
      const Object* o = target;
      slot_ = o->slot_;
      generation_ = o->generation_;
    }
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return static_cast<T*>(detail::LookupObject(slot_, generation_)); }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferencing an empty or destroyed Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT: reads like a pointer in game code

  // Comparison goes through the pointer conversion: `ref == other`, `ref == nullptr`.
  void reset() { slot_ = generation_ = 0; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace ws
