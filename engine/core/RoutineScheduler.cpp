#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // sums of 1/60 s must not miss a whole-second wait
}

co::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = {RoutineWait::Kind::NextFrame, Time::frameCount(), 0, 0, {}};
    return {};
}

co::suspend_always Routine::promise_type::await_transform(Seconds s) {
    wait = {RoutineWait::Kind::Seconds, Time::frameCount(), Time::timeAsDouble() + s.t, 0, {}};
    return {};
}

co::suspend_always Routine::promise_type::await_transform(RealSeconds s) {
    wait = {RoutineWait::Kind::RealSeconds,
            Time::frameCount(),
            Time::unscaledTimeAsDouble() + s.t,
            0,
            {}};
    return {};
}

co::suspend_always Routine::promise_type::await_transform(RoutineHandle h) {
    wait = {RoutineWait::Kind::Routine, Time::frameCount(), 0, h.id, {}};
    return {};
}

co::suspend_always Routine::promise_type::await_transform(Routine sub) {
    RoutineHandle h = Runtime::Current().routines().Start(owner, std::move(sub));
    wait = {RoutineWait::Kind::Routine, Time::frameCount(), 0, h.id, {}};
    return {};
}

co::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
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
                     (owner->gameObject()->activeInHierarchy() ? "its component is disabled"
                                                               : "its object is inactive"));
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
            collectDue_ = collectDue_ || s.stopped;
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
            if (matches(e)) e.stopped = collectDue_ = true;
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

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, std::uint64_t v) { return e.id < v; });
    if (it != entries_.end() && it->id == id) return &*it;
    for (const Entry& e : starting_)
        if (e.id == id) return &e;
    return nullptr;
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) {
    return const_cast<Entry*>(std::as_const(*this).Find(id));
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    const Entry* e = Find(h.id);
    return e && !e->stopped && !e->handle.done();
}

void RoutineScheduler::File(const Entry& e, std::vector<std::uint64_t>& polled) {
    const RoutineWait& w = e.handle.promise().wait;
    if (w.kind == RoutineWait::Kind::Seconds)
        scaled_.push({w.due, e.id});
    else if (w.kind == RoutineWait::Kind::RealSeconds)
        unscaled_.push({w.due, e.id});
    else
        polled.push_back(e.id);
}

void RoutineScheduler::Admit(std::vector<std::uint64_t>& polled) {
    // Ids only grow, so both lists stay in id order.
    for (const Entry& s : starting_) {
        entries_.push_back(s);
        if (!s.stopped && !s.handle.done()) File(s, polled);
    }
    starting_.clear();
}

bool RoutineScheduler::Due(const RoutineWait& w) const {
    switch (w.kind) {
        case RoutineWait::Kind::Ready:
            return true;
        case RoutineWait::Kind::NextFrame:
            return Time::frameCount() > w.frame;
        case RoutineWait::Kind::Seconds:
            return Time::frameCount() > w.frame && Time::timeAsDouble() + kTimeEpsilon >= w.due;
        case RoutineWait::Kind::RealSeconds:
            return Time::frameCount() > w.frame &&
                   Time::unscaledTimeAsDouble() + kTimeEpsilon >= w.due;
        case RoutineWait::Kind::Routine:
            return !IsRunning({w.routine});
        case RoutineWait::Kind::Until:
            return !w.condition || w.condition();
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    resuming_ = true;
    // Routines started outside this phase join the walk.
    Admit(polled_);
    // Sleepers whose time has come join the routines checked every frame, in start order.
    std::vector<std::uint64_t>& woken = next_;
    woken.clear();
    const double now = Time::timeAsDouble() + kTimeEpsilon,
                 realNow = Time::unscaledTimeAsDouble() + kTimeEpsilon;
    for (auto [queue, t] : {std::pair{&scaled_, now}, std::pair{&unscaled_, realNow}})
        while (!queue->empty() && queue->top().due <= t) {
            woken.push_back(queue->top().id);
            queue->pop();
        }
    // Most frames wake nobody: then the polled list is walked and re-filed in place.
    std::vector<std::uint64_t>* list = &polled_;
    if (!woken.empty()) {
        std::sort(woken.begin(), woken.end());
        work_.clear();
        std::merge(polled_.begin(), polled_.end(), woken.begin(), woken.end(),
                   std::back_inserter(work_));
        list = &work_;
    }

    // Entries are not added or removed while resuming (new ones wait in starting_), so the
    // pointers found stay good; a stopped routine's leftover ids are dropped here.
    // list and entries_ are both in id order: one cursor finds every entry on the way.
    size_t cursor = 0;
    auto find = [this, &cursor](std::uint64_t id) -> Entry* {
        while (cursor < entries_.size() && entries_[cursor].id < id) ++cursor;
        return cursor < entries_.size() && entries_[cursor].id == id ? &entries_[cursor] : nullptr;
    };
    // Ids kept for polling are written back over the ones already read, so order holds.
    std::vector<std::uint64_t>& ids = *list;
    size_t kept = 0;
    auto refile = [this, &ids, &kept](const RoutineWait& w, std::uint64_t id) {
        if (w.kind == RoutineWait::Kind::Seconds)
            scaled_.push({w.due, id});
        else if (w.kind == RoutineWait::Kind::RealSeconds)
            unscaled_.push({w.due, id});
        else
            ids[kept++] = id;
    };
    bool anyEnded = false;
    for (size_t r = 0, n = ids.size(); r < n; ++r) {
        std::uint64_t id = ids[r];
        Entry* e = find(id);
        if (!e || e->stopped || e->handle.done()) continue;
        const RoutineWait& w = e->handle.promise().wait;
        if (!Due(w)) {
            refile(w, id);  // a timed wait begun this frame goes back to its queue
            continue;
        }
        Entry copy = *e;  // Step may start routines; entries_ itself is not touched
        if (!Step(copy)) {
            e->stopped = collectDue_ = true;  // ended
            anyEnded = true;
        } else {
            refile(w, id);  // the promise, and so w, now holds the new wait
        }
    }
    ids.resize(kept);
    // A routine that ends may free a waiter that was already passed: walk again until calm.
    for (int pass = 1; pass < 8 && anyEnded; ++pass) {
        anyEnded = false;
        cursor = 0;
        kept = 0;
        for (size_t r = 0, n = ids.size(); r < n; ++r) {
            std::uint64_t id = ids[r];
            Entry* e = find(id);
            if (!e || e->stopped || e->handle.done()) continue;
            const RoutineWait& w = e->handle.promise().wait;
            if (w.kind != RoutineWait::Kind::Routine || !Due(w)) {
                ids[kept++] = id;
                continue;
            }
            Entry copy = *e;
            if (!Step(copy)) {
                e->stopped = collectDue_ = true;
                anyEnded = true;
            } else {
                refile(w, id);
            }
        }
        ids.resize(kept);
    }
    if (list != &polled_) polled_.swap(work_);
    resuming_ = false;
    Admit(polled_);
    Collect();
}

void RoutineScheduler::Collect() {
    // Only a stop or an end leaves something to collect: a frame of routines that all go on
    // does not walk the entries again.
    if (!collectDue_) return;
    collectDue_ = false;
    auto dead = [](Entry& e) {
        if (e.stopped || e.handle.done()) {
            e.handle.destroy();
            return true;
        }
        return false;
    };
    std::erase_if(entries_, dead);
    std::erase_if(starting_, dead);
    // Stopped sleepers leave their ids in the queues until due; a long sleep that was stopped
    // must not be kept for ever, so a queue far longer than the routines alive is sifted.
    for (SleepQueue* q : {&scaled_, &unscaled_}) {
        if (q->size() <= 2 * count() + 64) continue;
        std::vector<Sleeper> keep;
        for (; !q->empty(); q->pop())
            if (const Entry* e = Find(q->top().id); e && !e->stopped) keep.push_back(q->top());
        *q = SleepQueue(std::greater<Sleeper>(), std::move(keep));
    }
}

}  // namespace engine
