// The one installed backend of a service interface T (the ad libraries, the video-ad
// service). The interface names no backend: a backend registers itself as the default
// from its own source (SetDefault at static initialisation), and the application or a
// test installs another. Get() makes the default backend when none is installed.
//
//   const bool registered = ServiceSlot<AdMobLibrary>::SetDefault(
//       [] { return std::unique_ptr<AdMobLibrary>(new SandboxAdMob()); });
//   ServiceSlot<AdMobLibrary>::Install(std::make_unique<PhoneAdMob>());
#pragma once

#include <cassert>
#include <memory>
#include <utility>

namespace ws {

template <class T>
class ServiceSlot {
 public:
  using Factory = std::unique_ptr<T> (*)();

  // The installed backend; the default one, made now, when none is.
  static T& Get() {
    std::unique_ptr<T>& backend = Installed();
    if (!backend) {
      assert(DefaultFactory() && "ServiceSlot: no backend installed and none registered");
      backend = DefaultFactory()();
    }
    return *backend;
  }
  // Replaces the backend (nullptr: a fresh default one) and returns the new one.
  static T& Install(std::unique_ptr<T> backend) {
    Installed() = std::move(backend);
    return Get();
  }
  // Names the backend Get makes when none is installed. Returns true, so a backend can
  // register from a static initialiser.
  static bool SetDefault(Factory factory) {
    DefaultFactory() = factory;
    return true;
  }

 private:
  static std::unique_ptr<T>& Installed() {
    static std::unique_ptr<T> backend;
    return backend;
  }
  static Factory& DefaultFactory() {
    static Factory factory = nullptr;
    return factory;
  }
};

}  // namespace ws
