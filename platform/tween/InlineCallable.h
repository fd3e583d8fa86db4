// A callable stored inside a fixed buffer: no heap allocation, ever. The tween pool keeps
// one per setter and action in each slot, so starting tweens in steady state allocates
// nothing. A callable that does not fit is a compile error: capture less (a pointer, a
// Ref, a few numbers) instead of whole containers.
//
// The storage never moves: an InlineCallable cannot be copied or moved, only emplaced
// into and reset.
#pragma once

#include <cassert>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace ws {

template <class Signature, std::size_t Capacity>
class InlineCallable;

template <class R, class... Args, std::size_t Capacity>
class InlineCallable<R(Args...), Capacity> {
 public:
  InlineCallable() = default;
  InlineCallable(const InlineCallable&) = delete;
  InlineCallable& operator=(const InlineCallable&) = delete;
  ~InlineCallable() { Reset(); }

  template <class F>
  void Emplace(F&& f) {
    using D = std::decay_t<F>;
    static_assert(std::is_invocable_r_v<R, D&, Args...>, "callable has the wrong signature");
    static_assert(sizeof(D) <= Capacity,
                  "callable too large for its inline buffer: capture less (a pointer or a Ref)");
    static_assert(alignof(D) <= alignof(void*), "callable needs stricter alignment than a pointer");
    Reset();
    ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
    invoke_ = [](void* self, Args... args) -> R {
      return (*static_cast<D*>(self))(std::forward<Args>(args)...);
    };
    if constexpr (!std::is_trivially_destructible_v<D>)
      destroy_ = [](void* self) { static_cast<D*>(self)->~D(); };
  }

  void Reset() {
    if (destroy_) destroy_(buffer_);
    invoke_ = nullptr;
    destroy_ = nullptr;
  }

  explicit operator bool() const { return invoke_ != nullptr; }

  R operator()(Args... args) {
    assert(invoke_ && "calling an empty InlineCallable");
    return invoke_(buffer_, std::forward<Args>(args)...);
  }

 private:
  // The call pointer first and the callable right after it: a call reads one cache line
  // for callables that capture a pointer or two.
  R (*invoke_)(void*, Args...) = nullptr;
  alignas(void*) unsigned char buffer_[Capacity];
  void (*destroy_)(void*) = nullptr;
};

}  // namespace ws
