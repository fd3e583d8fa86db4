// The one installed backend of a service interface T (the ad libraries, the video-ad
// service). The interface names no backend: the executable installs the ones it runs
// with at start-up (app/main.cpp), a test through its fixture, a phone build its own
// binding, all with no edit of the interface. T::kServiceName names the service in the
// log.
//
//   ServiceSlot<AdMobLibrary>::Install(std::make_unique<SandboxAdMob>());
//   auto before = ServiceSlot<AdMobLibrary>::Replace(std::make_unique<FakeAdMob>());
//
// Install fills an empty slot only: swapping out a backend that may be in use is
// Replace, so that it is said at the call. Using a service with nothing installed is a
// set-up fault: GetOr logs it as an error (once, until a backend is installed) and
// answers with the interface's do-nothing backend, so the game goes on without the
// service instead of crashing.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace ws {

template <class T>
class ServiceSlot {
 public:
  // The installed backend, or nullptr.
  static T* Installed() { return Slot().backend.get(); }

  // The installed backend; with none, logs the error and returns `none`, a backend
  // that does nothing.
  static T& GetOr(T& none) {
    State& s = Slot();
    if (s.backend) return *s.backend;
    if (!s.reported) {
      s.reported = true;
      Log::Error(std::string(T::kServiceName) +
                 ": no backend installed (the application installs one at start-up); "
                 "its calls do nothing");
    }
    return none;
  }

  // Installs `backend` into the empty slot and returns true. A slot that holds a backend
  // keeps it: the error is logged, `backend` dropped, and false returned.
  static bool Install(std::unique_ptr<T> backend) {
    State& s = Slot();
    if (s.backend || !backend) {
      Log::Error(std::string(T::kServiceName) +
                 (s.backend ? ": a backend is installed already; Install keeps it (Replace swaps)"
                            : ": Install was given no backend"));
      return false;
    }
    s.backend = std::move(backend);
    s.reported = false;
    return true;
  }

  // Puts `backend` in the slot (nullptr empties it) and hands back the one it held.
  static std::unique_ptr<T> Replace(std::unique_ptr<T> backend) {
    State& s = Slot();
    s.reported = false;
    return std::exchange(s.backend, std::move(backend));
  }

 private:
  struct State {
    std::unique_ptr<T> backend;
    bool reported = false;  // the missing backend was logged since the slot last changed
  };
  static State& Slot() {
    static State state;
    return state;
  }
};

}  // namespace ws
