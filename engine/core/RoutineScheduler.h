// Runs the timed routines of every component: starts them, resumes those whose wait is over
// once per frame, and ends them with their owner. Routines due in the same frame resume in
// start order; sleeping ones wait in queues by wake time and are not looked at until due.
#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle h) const;
    void ResumeDue();  // the frame's routine phase
    size_t count() const {
        return entries_.size() + starting_.size();
    }  // live or not yet collected

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool stopped = false;
    };
    // A timed wait in a queue ordered by wake time, so sleepers cost nothing until due.
    struct Sleeper {
        double due;
        std::uint64_t id;
        bool operator>(const Sleeper& o) const { return due != o.due ? due > o.due : id > o.id; }
    };
    using SleepQueue = std::priority_queue<Sleeper, std::vector<Sleeper>, std::greater<Sleeper>>;

    bool Due(const RoutineWait& w) const;
    template <typename P>
    void StopWhere(P&& matches);
    // Runs the routine up to its next wait; false once it has ended.
    bool Step(Entry& e);
    void Collect();
    Entry* Find(std::uint64_t id);  // null when gone
    const Entry* Find(std::uint64_t id) const;
    // Files a routine under its current wait: a sleep queue when timed, else the polled list.
    void File(const Entry& e, std::vector<std::uint64_t>& polled);
    void Admit(std::vector<std::uint64_t>& polled);  // starting_ joins entries_

    std::vector<Entry> entries_;              // in start order, which is id order
    std::vector<Entry> starting_;             // started during ResumeDue
    std::vector<std::uint64_t> polled_;       // ids of routines checked every frame, in id order
    std::vector<std::uint64_t> work_, next_;  // the phase's scratch lists, kept for their storage
    SleepQueue scaled_, unscaled_;            // Seconds and RealSeconds waits
    std::uint64_t nextId_ = 1;
    std::uint64_t running_ = 0;
    bool resuming_ = false;
    bool collectDue_ = false;  // an entry was stopped or ended since the last collection
};

}  // namespace engine
