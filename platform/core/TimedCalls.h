// Engine-internal: the queue of timed calls (Invoke, InvokeRepeating). A min-heap on
// (due time, order of scheduling) over a slab of entries, so scheduling and firing
// cost O(log n) and a steady state allocates nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace ws {

class Component;
struct OperationInfo;

class TimedCalls {
 public:
  void Schedule(Component& target, const OperationInfo& op, double due, double repeat);
  void Cancel(const Component& target, std::string_view operation);
  void CancelAll(const Component& target);
  bool IsPending(const Component& target, std::string_view operation) const;
  // Fires every call due at `now` that was scheduled before this pass began.
  void FireDue(double now);
  void Clear();
  size_t pending() const { return heap_.size(); }
  void Reserve(size_t n);

 private:
  struct Entry {
    Ref<Component> target;
    const Component* raw = nullptr;
    const OperationInfo* op = nullptr;
    double repeat = 0;
    bool live = false;
  };
  struct HeapItem {
    double due;
    uint64_t seq;
    uint32_t slot;
  };
  static bool Later(const HeapItem& a, const HeapItem& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
  void Push(double due, uint32_t slot);
  std::vector<Entry> slab_;
  std::vector<uint32_t> free_;
  std::vector<HeapItem> heap_;
  uint64_t nextSeq_ = 1;
};

}  // namespace ws
