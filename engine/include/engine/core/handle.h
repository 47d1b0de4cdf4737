#pragma once
// Generational handles. Every scene object and component owns a slot in the table of its world's
// context; a Ref holds the table, the slot's index and the generation it saw. Destroying the target
// bumps the generation, so an old Ref reads as empty instead of dangling. The table, the base class
// of what a handle points to and the Ref itself are one small family, kept together.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};
class HandleTable {
public:
    // Returns the slot index for a new live object.
    uint32_t acquire(Object* obj);
    void release(uint32_t index);
    Object* get(uint32_t index, uint32_t generation) const {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.ptr : nullptr;
    }
    uint32_t generation(uint32_t index) const { return slots_[index].generation; }

private:
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};
}  // namespace detail

// Base of everything a handle can point to. An object gets its slot when its world (or asset
// library) takes it in; until then a Ref to it reads as empty.
class Object {
public:
    Object() = default;
    virtual ~Object() {
        if (table_) table_->release(index_);
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    // Takes a slot in table; an object already in a table keeps its slot.
    void bindHandle(detail::HandleTable& table) {
        if (table_) return;
        table_ = &table;
        index_ = table.acquire(this);
    }
    detail::HandleTable* handleTable() const { return table_; }
    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return table_ ? table_->generation(index_) : 0; }
    // A stable identity for ordering: creation order across the whole process.
    uint64_t serial() const { return serial_; }

private:
    detail::HandleTable* table_ = nullptr;
    uint32_t index_ = 0;
    uint64_t serial_ = nextSerial();
    static uint64_t nextSerial() {
        static uint64_t n = 0;
        return ++n;
    }
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit on purpose, a Ref is taken wherever a pointer is at hand
        if (p) {
            const Object* o = static_cast<const Object*>(p);
            table_ = o->handleTable();
            index_ = o->handleIndex();
            generation_ = o->handleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        Object* o = table_->get(index_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { table_ = nullptr, index_ = 0, generation_ = 0; }

private:
    detail::HandleTable* table_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
