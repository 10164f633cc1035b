// Slot table behind the platform's integer handles. A handle is
// slot | generation << 20 with generation >= 1, so it is never 0 or -1, and a
// released number is never handed out again (a slot whose generations are
// used up is retired).
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace plat::detail {

template <class T>
class HandleTable {
public:
    static constexpr int SLOT_BITS = 20;
    static constexpr uint32_t SLOT_MASK = (1u << SLOT_BITS) - 1;
    static constexpr uint32_t MAX_GENERATION = (1u << (31 - SLOT_BITS)) - 1;

    // -1 when the table is full.
    int32_t Add(std::unique_ptr<T> item) {
        uint32_t slot = 0;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else if (slots_.size() <= SLOT_MASK) {
            slot = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        } else {
            return -1;
        }
        Slot& s = slots_[slot];
        ++s.generation;
        s.item = std::move(item);
        ++count_;
        return static_cast<int32_t>(slot | (s.generation << SLOT_BITS));
    }

    T* Get(int64_t handle) const {
        const Slot* s = Find(handle);
        return s ? s->item.get() : nullptr;
    }

    // Takes the item out; null for an invalid handle.
    std::unique_ptr<T> Remove(int64_t handle) {
        Slot* s = const_cast<Slot*>(Find(handle));
        if (!s) return nullptr;
        std::unique_ptr<T> item = std::move(s->item);
        --count_;
        uint32_t slot = static_cast<uint32_t>(s - slots_.data());
        if (s->generation < MAX_GENERATION) free_.push_back(slot);
        return item;
    }

    // Takes every item out, in slot order.
    std::vector<std::unique_ptr<T>> RemoveAll() {
        std::vector<std::unique_ptr<T>> items;
        for (Slot& s : slots_) {
            if (!s.item) continue;
            items.push_back(std::move(s.item));
            uint32_t slot = static_cast<uint32_t>(&s - slots_.data());
            if (s.generation < MAX_GENERATION) free_.push_back(slot);
        }
        count_ = 0;
        return items;
    }

    template <class F>
    void ForEach(F&& f) {
        for (Slot& s : slots_)
            if (s.item) f(*s.item);
    }

    size_t Count() const { return count_; }

private:
    struct Slot {
        std::unique_ptr<T> item;
        uint32_t generation = 0;
    };

    const Slot* Find(int64_t handle) const {
        if (handle <= 0 || handle > INT32_MAX) return nullptr;
        uint32_t h = static_cast<uint32_t>(handle);
        uint32_t slot = h & SLOT_MASK;
        if (slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[slot];
        if (!s.item || s.generation != (h >> SLOT_BITS)) return nullptr;
        return &s;
    }

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t count_ = 0;
};

} // namespace plat::detail
