#include "platform/core/Object.h"

namespace ws {
namespace {
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace

namespace detail {
std::vector<ObjectSlot>& ObjectSlots() {
  static std::vector<ObjectSlot> slots(1);  // slot 0 stays empty
  return slots;
}
}  // namespace detail

Object::Object() {
  auto& slots = detail::ObjectSlots();
  auto& free = FreeSlots();
  if (!free.empty()) {
    slot_ = free.back();
    free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[slot_].object = this;
  generation_ = slots[slot_].generation;
}

Object::~Object() {
  auto& slots = detail::ObjectSlots();
  slots[slot_].object = nullptr;
  ++slots[slot_].generation;  // every Ref to this object now reads empty
  FreeSlots().push_back(slot_);
}

}  // namespace ws
