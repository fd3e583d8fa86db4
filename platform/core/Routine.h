// Resumable routines: C++20 coroutines run by the engine on a component.
//
//   Routine Blink(Light* l) {
//     for (int i = 0; i < 3; ++i) { l->SetEnabled(!l->enabled()); co_await WaitForSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(light));   // runs at once up to the first wait
//
// A routine can wait for the next frame, seconds of game time (frozen at time scale 0),
// seconds of unscaled time, a condition, anything with `bool isDone() const` (a
// download), or another routine. Routines resume in the frame's routine phase, after
// Update, and stop when their component is destroyed or its object deactivated.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"
#include "platform/core/RoutineHandle.h"

namespace ws {

struct NextFrame {};
struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

template <class T>
concept Pollable = requires(const T& t) {
  { t.isDone() } -> std::convertible_to<bool>;
};

class Routine {
 public:
  // What a suspended routine waits for; read by the scheduler.
  struct Wait {
    enum class Kind { Frame, GameTime, RealTime, Condition } kind = Kind::Frame;
    double until = 0;             // GameTime / RealTime deadline
    std::function<bool()> ready;  // Condition: resume when true
  };

  struct promise_type {
    Wait wait;
    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();  // logs and ends the routine

    struct Suspend {
      bool await_ready() const noexcept { return false; }
      void await_suspend(coro::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(NextFrame);
    Suspend await_transform(WaitForSeconds w);
    Suspend await_transform(WaitForSecondsRealtime w);
    Suspend await_transform(WaitUntil w);
    Suspend await_transform(WaitWhile w);
    Suspend await_transform(RoutineHandle other);
    template <Pollable P>
    Suspend await_transform(P& pollable) {
      wait = {Wait::Kind::Condition, 0, [&pollable] { return bool(pollable.isDone()); }};
      return {};
    }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // The scheduler takes ownership of the coroutine frame.
  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return bool(handle_); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

}  // namespace ws
