// Timed routines: C++20 coroutines owned by a component, resumed once per frame after
// Update. Inside one:  co_await NextFrame{};  co_await Seconds{0.5f};  co_await other;
// co_await SubRoutine();  co_await WaitUntil{[&] { return done; }};
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;

struct NextFrame {};
struct Seconds {  // scaled game time: stops while the time scale is 0
    float t = 0;
};
struct RealSeconds {  // unscaled time
    float t = 0;
};
struct WaitUntil {
    std::function<bool()> condition;
};

// Identifies a started routine; awaiting it waits until that routine has ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct RoutineWait {
    enum class Kind { Ready, NextFrame, Seconds, RealSeconds, Routine, Until } kind = Kind::Ready;
    std::int64_t frame = 0;  // frame in which the wait began
    double due = 0;          // time at which a timed wait ends
    std::uint64_t routine = 0;
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::uint64_t id = 0;  // set by the scheduler
        Component* owner = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        co::suspend_always await_transform(NextFrame);
        co::suspend_always await_transform(Seconds s);
        co::suspend_always await_transform(RealSeconds s);
        co::suspend_always await_transform(RoutineHandle h);
        co::suspend_always await_transform(Routine sub);  // starts it, waits for its end
        co::suspend_always await_transform(WaitUntil w);
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

}  // namespace engine
