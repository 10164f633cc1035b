// The memory the process really holds, as the sanitizers' allocator sees
// every malloc and new and every free: the most held at once since a start,
// beyond what was held then. Only in sanitized builds (Available()).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*)) __attribute__((weak));
size_t __sanitizer_get_allocated_size(const volatile void* p) __attribute__((weak));
}

class AllocationPeak {
public:
    static bool Available() {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size &&
                                      __sanitizer_install_malloc_and_free_hooks(Allocated, Freed) != 0;
        return installed;
    }
    AllocationPeak() { Start(); }
    void Start() {
        start_ = Held().load();
        Peak().store(start_);
    }
    // Bytes, beyond what was held at the start.
    uint64_t Bytes() const {
        const int64_t peak = Peak().load();
        return peak > start_ ? uint64_t(peak - start_) : 0;
    }

private:
    static std::atomic<int64_t>& Held() {
        static std::atomic<int64_t> held{0};
        return held;
    }
    static std::atomic<int64_t>& Peak() {
        static std::atomic<int64_t> peak{0};
        return peak;
    }
    static void Allocated(const volatile void*, size_t size) {
        const int64_t now = Held().fetch_add(int64_t(size), std::memory_order_relaxed) + int64_t(size);
        int64_t peak = Peak().load(std::memory_order_relaxed);
        while (now > peak && !Peak().compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }
    static void Freed(const volatile void* p) {
        Held().fetch_sub(int64_t(__sanitizer_get_allocated_size(p)), std::memory_order_relaxed);
    }

    int64_t start_ = 0;
};
