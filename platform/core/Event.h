// Level-configured events and plain callback lists.
//
// GameEvent: an ordered list of persistent calls read from scene data (target object,
// component type, operation name, optional argument) followed by listeners added at
// run time. Invoke runs them in that order over a snapshot taken when it starts: a
// listener may remove itself or others while the event fires and every listener of
// the snapshot still runs this time. RemoveAllListeners removes only the run-time
// listeners; persistent calls belong to the scene.
//
// CallbackList<Args...>: subscribe/unsubscribe notifications. Subscribing the same
// function twice calls it twice.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace ws {

class GameObject;

struct PersistentCall {
  Ref<GameObject> target;
  std::string component;  // reflected type name, e.g. "MissionAI"
  std::string operation;  // reflected operation name, e.g. "MissionDone"
  bool hasArgument = false;
  Value argument;  // bool, number, string or object reference
};

class GameEvent {
 public:
  using Listener = std::function<void()>;

  std::vector<PersistentCall> persistentCalls;

  // Returns a handle for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int handle);
  void RemoveAllListeners();
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke();

 private:
  struct Entry {
    int handle;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> listeners_;
  int nextHandle_ = 1;
};

template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  int Subscribe(Callback cb) {
    int h = nextHandle_++;
    entries_.push_back({h, std::make_shared<Callback>(std::move(cb))});
    return h;
  }
  void Unsubscribe(int handle) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->handle == handle) {
        entries_.erase(it);
        return;
      }
  }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  int size() const { return static_cast<int>(entries_.size()); }

  // Calls every subscriber present when the call starts, even one that unsubscribes
  // during the call (a multicast delegate's snapshot semantics).
  void operator()(Args... args) {
    auto snapshot = entries_;
    for (auto& e : snapshot) (*e.fn)(args...);
  }

 private:
  struct Entry {
    int handle;
    std::shared_ptr<Callback> fn;
  };
  std::vector<Entry> entries_;
  int nextHandle_ = 1;
};

}  // namespace ws
