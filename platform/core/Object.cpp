#include "platform/core/Object.h"

namespace ws {
namespace {
// Never destroyed: objects held by other statics may outlive any destruction order.
std::vector<uint32_t>& FreeSlots() {
  static auto* free = new std::vector<uint32_t>();
  return *free;
}
}  // namespace

namespace detail {
std::vector<ObjectSlot>& ObjectSlots() {
  static auto* slots = new std::vector<ObjectSlot>(1);  // slot 0 stays empty; never destroyed
  return *slots;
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
