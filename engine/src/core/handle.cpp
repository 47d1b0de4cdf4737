/*
 * Hands out numbered slots for object pointers and reuses freed ones, last freed first. Each
 * release raises the slot's generation, which tells its next use from the earlier one.
 */
#include "engine/core/handle.h"

namespace engine::detail {

uint32_t HandleTable::acquire(Object* obj) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].ptr = obj;
    return index;
}

void HandleTable::release(uint32_t index) {
    Slot& s = slots_[index];
    s.ptr = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 means "never pointed anywhere"
    free_.push_back(index);
}

}  // namespace engine::detail
