// When a copy of the save file kept outside the process (the browser's IndexedDB, which only
// sees the file when it is copied there) is brought up to date: soon after a commit, at most
// once every `interval` seconds while play goes on, at once when the page is being hidden or
// closed, and never two copies at a time. A copy runs in the background: Started() is followed
// some frames later by Finished().
#pragma once

#include <cstdint>
#include <limits>

namespace engine {

class SaveSyncSchedule {
public:
    static constexpr double kDefaultInterval = 1.0;  // seconds between copies while playing

    explicit SaveSyncSchedule(double interval = kDefaultInterval) : interval_(interval) {}

    // True when a copy should start now, given the store's commit count and the time in
    // seconds. `urgent`: the page is going away, the interval does not count; with a copy under
    // way the next one then starts as soon as that one has finished.
    bool Due(std::uint64_t commits, double now, bool urgent = false);
    void Started(std::uint64_t commits, double now);  // a copy that holds `commits` commits
    void Finished(bool ok);  // a failed copy is tried again once the interval has passed

    bool busy() const { return busy_; }
    std::uint64_t copied() const { return copied_; }  // the commits the last good copy holds

private:
    double interval_;
    std::uint64_t copied_ = 0;
    std::uint64_t copying_ = 0;
    bool busy_ = false;
    bool urgentWaiting_ = false;
    double lastStart_ = -std::numeric_limits<double>::infinity();
};

}  // namespace engine
