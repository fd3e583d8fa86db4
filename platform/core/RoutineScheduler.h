// Engine-internal: the routines started on components, resumed once per frame in the
// routine phase when what they wait for is ready.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ws {

class Component;

class RoutineScheduler {
 public:
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  void ResumeReady();
  void Clear();
  size_t count() const { return entries_.size(); }
  // The most recently started routine (it may have finished already).
  RoutineHandle newest() const { return RoutineHandle{nextId_ - 1}; }

 private:
  struct Entry {
    uint64_t id;
    Routine::Handle handle;
    Ref<Component> owner;
    const Component* raw;
    int64_t lastResumedFrame;
    bool stopped;
  };
  // Resumes one entry; returns false when the routine has ended.
  bool Resume(size_t index);
  void Sweep();
  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  // Routines executing now (a routine may start another); they cannot be destroyed
  // until they suspend.
  std::vector<uint64_t> running_;
};

}  // namespace ws
