// Runs the timed routines of every component: starts them, resumes those whose wait is over
// once per frame, and ends them with their owner.
#pragma once

#include <cstdint>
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
    size_t count() const { return entries_.size() + starting_.size(); }  // live or not yet collected

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool stopped = false;
    };
    bool Due(const RoutineWait& w) const;
    template <typename P> void StopWhere(P&& matches);
    // Runs the routine up to its next wait; false once it has ended.
    bool Step(Entry& e);
    void Collect();

    std::vector<Entry> entries_;  // in start order
    std::vector<Entry> starting_;  // started during ResumeDue
    std::uint64_t nextId_ = 1;
    std::uint64_t running_ = 0;
    bool resuming_ = false;
};

}  // namespace engine
