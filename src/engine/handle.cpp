/*
 * Keeps the table that tells whether a tracked object still lives. A Tracked takes a slot when
 * constructed and gives it back when destroyed; a reference keeps the slot's id beside the raw
 * pointer, and the pointer counts only while the table still knows that id.
 */
#include "engine/handle.h"

namespace engine {

std::vector<HandleTable::Slot>& HandleTable::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is never handed out
  return slots;
}
std::vector<uint32_t>& HandleTable::Free() {
  static std::vector<uint32_t> free;
  return free;
}
size_t& HandleTable::Live() {
  static size_t live = 0;
  return live;
}

HandleTable::Id HandleTable::Acquire() {
  auto& slots = Slots();
  auto& free = Free();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].used = true;
  ++Live();
  return {index, slots[index].generation};
}

void HandleTable::Release(Id id) {
  auto& slots = Slots();
  // An empty or outdated id is ignored, so releasing twice cannot put a slot on the free list
  // twice.
  if (id.slot == 0 || id.slot >= slots.size() || slots[id.slot].generation != id.generation) return;
  Slot& slot = slots[id.slot];
  slot.used = false;
  // Slot 5 released at generation 1 moves to 2, so old references stay dead when the slot is used
  // again. Wrapping skips 0, which names nothing live.
  if (++slot.generation == 0) slot.generation = 1;
  Free().push_back(id.slot);
  --Live();
}

bool HandleTable::Alive(Id id) {
  const auto& slots = Slots();
  return id.slot != 0 && id.slot < slots.size() && slots[id.slot].used && slots[id.slot].generation == id.generation;
}

size_t HandleTable::LiveCount() { return Live(); }

RefRemapper*& RefRemapper::Current() {
  static RefRemapper* current = nullptr;
  return current;
}

RefBase::RefBase(Tracked* target) {
  if (target != nullptr) {
    id_ = target->HandleId();
    ptr_ = target;
  }
}

void RefBase::Rebind(Tracked* target) {
  if (target == nullptr) {
    id_ = {};
    ptr_ = nullptr;
  } else {
    id_ = target->HandleId();
    ptr_ = target;
  }
}

// Asks the table before handing out the pointer, which may dangle by then.
Tracked* RefBase::Checked() const {
  if (ptr_ == nullptr) throw DeadReference("use of an empty reference");
  if (!HandleTable::Alive(id_)) throw DeadReference("use of a destroyed object");
  return ptr_;
}

}  // namespace engine
