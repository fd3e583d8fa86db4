/*
 * Runs component operations at their due times. Each call has an entry in a slab, and the heap
 * orders slot numbers by due time, then by sequence number. Cancelling only marks the entry dead:
 * its heap item stays, and still counts as pending(), until FireDue pops it and frees the slot. A
 * slot must therefore not be reused before its heap item is gone.
 */
#include "platform/core/TimedCalls.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace ws {

void TimedCalls::Reserve(size_t n) {
  slab_.reserve(n);
  heap_.reserve(n);
  free_.reserve(n);
}

void TimedCalls::Push(double due, uint32_t slot) {
  heap_.push_back({due, nextSeq_++, slot});
  std::push_heap(heap_.begin(), heap_.end(), Later);
}

void TimedCalls::Schedule(Component& target, const OperationInfo& op, double due, double repeat) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slab_.size());
    slab_.emplace_back();
  }
  slab_[slot] = {Ref<Component>(&target), &target, &op, repeat, true};
  Push(due, slot);
}

void TimedCalls::Cancel(const Component& target, std::string_view operation) {
  for (Entry& e : slab_)
    if (e.live && e.raw == &target && e.op->name == operation) e.live = false;
}

void TimedCalls::CancelAll(const Component& target) {
  for (Entry& e : slab_)
    if (e.live && e.raw == &target) e.live = false;
}

bool TimedCalls::IsPending(const Component& target, std::string_view operation) const {
  for (const Entry& e : slab_)
    if (e.live && e.raw == &target && e.target && e.op->name == operation) return true;
  return false;
}

void TimedCalls::FireDue(double now) {
  const uint64_t passStart = nextSeq_;
  // Anything pushed during this pass has seq >= passStart, so an operation that schedules itself
  // for a time already past cannot keep the loop running.
  while (!heap_.empty() && heap_.front().due <= now && heap_.front().seq < passStart) {
    std::pop_heap(heap_.begin(), heap_.end(), Later);
    HeapItem item = heap_.back();
    heap_.pop_back();
    Entry& e = slab_[item.slot];
    Component* target = e.live ? e.target.get() : nullptr;
    // Copied out because the call below may schedule more work, which can grow slab_ and leave e
    // dangling.
    const OperationInfo* op = e.op;
    if (target && e.repeat > 0) {
      // Counting from the due time avoids drift: due 1.0 with repeat 0.5, fired at 1.1, is next
      // due at 1.5.
      Push(item.due + e.repeat, item.slot);  // the slot stays in use
    } else {
      e.live = false;
      e.target.reset();
      free_.push_back(item.slot);
    }
    if (!target) continue;
    std::string err;
    if (!op->call(target->type().fromComponent(target), Value(), err))
      Log::Warning("Invoke " + target->type().name + "." + op->name + ": " + err);
  }
}

void TimedCalls::Clear() {
  slab_.clear();
  free_.clear();
  heap_.clear();
}

}  // namespace ws
