// A fixed-size ring between one producing thread and one consuming thread, without locks:
// each side owns one index and publishes it with release ordering. Push fails when full and
// Pop when empty; neither allocates, so the audio thread may use it.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace engine {

template <class T, size_t Capacity>
class SpscRing {
    static_assert((Capacity & (Capacity - 1)) == 0, "a power of two, so that indices wrap cheaply");

public:
    bool Push(const T& value) {  // producer only
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == Capacity) return false;
        slots_[head & (Capacity - 1)] = value;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    bool Pop(T& out) {  // consumer only
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        out = slots_[tail & (Capacity - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    // Bulk forms for sample streams: as many as fit (or as there are); returns how many.
    size_t PushSome(const T* values, size_t n) {
        const size_t head = head_.load(std::memory_order_relaxed);
        const size_t room = Capacity - (head - tail_.load(std::memory_order_acquire));
        if (n > room) n = room;
        for (size_t i = 0; i < n; ++i) slots_[(head + i) & (Capacity - 1)] = values[i];
        head_.store(head + n, std::memory_order_release);
        return n;
    }
    size_t PopSome(T* out, size_t n) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        const size_t have = head_.load(std::memory_order_acquire) - tail;
        if (n > have) n = have;
        for (size_t i = 0; i < n; ++i) out[i] = slots_[(tail + i) & (Capacity - 1)];
        tail_.store(tail + n, std::memory_order_release);
        return n;
    }
    size_t size() const {
        return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
    }
    static constexpr size_t capacity() { return Capacity; }

private:
    std::array<T, Capacity> slots_{};
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace engine
