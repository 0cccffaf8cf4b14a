#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // sums of 1/60 s must not miss a whole-second wait
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = {RoutineWait::Kind::NextFrame, Time::frameCount(), 0, 0, {}};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) {
    wait = {RoutineWait::Kind::Seconds, Time::frameCount(), Time::timeAsDouble() + s.t, 0, {}};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds s) {
    wait = {RoutineWait::Kind::RealSeconds, Time::frameCount(), Time::unscaledTimeAsDouble() + s.t, 0, {}};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RoutineHandle h) {
    wait = {RoutineWait::Kind::Routine, Time::frameCount(), 0, h.id, {}};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine sub) {
    RoutineHandle h = Runtime::Current().routines().Start(owner, std::move(sub));
    wait = {RoutineWait::Kind::Routine, Time::frameCount(), 0, h.id, {}};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = {RoutineWait::Kind::Until, Time::frameCount(), 0, 0, std::move(w.condition)};
    return {};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) e.handle.destroy();
    for (auto& e : starting_) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (owner && !owner->isActiveAndEnabled()) {
        // It would end at once anyway: an inactive owner runs no routines.
        Log::Warning("a routine was not started on '" + owner->name() + "': " +
                     (owner->gameObject()->activeInHierarchy() ? "its component is disabled" : "its object is inactive"));
        h.destroy();
        return {};
    }
    std::uint64_t id = nextId_++;
    h.promise().id = id;
    h.promise().owner = owner;
    // New routines wait in starting_ so that the lists being walked never move.
    starting_.push_back({id, owner, h});
    Entry copy = starting_.back();
    bool alive = Step(copy);
    for (auto& s : starting_)
        if (s.id == id) {
            s.stopped = s.stopped || copy.stopped || !alive;
            break;
        }
    if (!resuming_ && running_ == 0) Collect();
    return {id};
}

bool RoutineScheduler::Step(Entry& e) {
    if (e.stopped || e.handle.done()) return false;
    std::uint64_t previous = running_;
    running_ = e.id;
    e.handle.resume();
    running_ = previous;
    if (auto err = e.handle.promise().error) {
        e.handle.promise().error = nullptr;
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            Log::Exception(std::string("routine ended by an exception: ") + ex.what());
        } catch (...) {
            Log::Exception("routine ended by an unknown exception");
        }
        return false;
    }
    return !e.handle.done();
}

template <typename P>
void RoutineScheduler::StopWhere(P&& matches) {
    for (auto* list : {&entries_, &starting_})
        for (auto& e : *list)
            if (matches(e)) e.stopped = true;
    if (!resuming_ && running_ == 0) Collect();
}

void RoutineScheduler::Stop(RoutineHandle h) {
    StopWhere([&](const Entry& e) { return e.id == h.id; });
}

void RoutineScheduler::StopAll(const Component* owner) {
    StopWhere([&](const Entry& e) { return e.owner == owner; });
}

void RoutineScheduler::StopEverything() {
    StopWhere([](const Entry&) { return true; });
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    for (auto* list : {&entries_, &starting_})
        for (auto& e : *list)
            if (e.id == h.id) return !e.stopped && !e.handle.done();
    return false;
}

bool RoutineScheduler::Due(const RoutineWait& w) const {
    switch (w.kind) {
        case RoutineWait::Kind::Ready: return true;
        case RoutineWait::Kind::NextFrame: return Time::frameCount() > w.frame;
        case RoutineWait::Kind::Seconds:
            return Time::frameCount() > w.frame && Time::timeAsDouble() + kTimeEpsilon >= w.due;
        case RoutineWait::Kind::RealSeconds:
            return Time::frameCount() > w.frame && Time::unscaledTimeAsDouble() + kTimeEpsilon >= w.due;
        case RoutineWait::Kind::Routine: return !IsRunning({w.routine});
        case RoutineWait::Kind::Until: return !w.condition || w.condition();
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    resuming_ = true;
    // Routines started outside this phase join the walk.
    for (auto& s : starting_) entries_.push_back(s);
    starting_.clear();
    // A routine that ends may free a waiter that was already passed: walk again until calm.
    for (int pass = 0; pass < 8; ++pass) {
        bool anyEnded = false;
        size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = entries_[i];
            if (e.stopped || e.handle.done()) continue;
            if (!Due(e.handle.promise().wait)) continue;
            if (pass > 0 && e.handle.promise().wait.kind != RoutineWait::Kind::Routine) continue;
            Entry copy = e;  // Step may start routines; entries_ itself is not touched
            if (!Step(copy)) {
                e.stopped = true;  // ended
                anyEnded = true;
            }
        }
        if (!anyEnded) break;
    }
    resuming_ = false;
    for (auto& s : starting_) entries_.push_back(s);
    starting_.clear();
    Collect();
}

void RoutineScheduler::Collect() {
    auto dead = [](Entry& e) {
        if (e.stopped || e.handle.done()) {
            e.handle.destroy();
            return true;
        }
        return false;
    };
    std::erase_if(entries_, dead);
    std::erase_if(starting_, dead);
}

}  // namespace engine
