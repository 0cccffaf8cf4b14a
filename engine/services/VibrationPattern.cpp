#include "engine/services/VibrationPattern.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

void VibrationPattern::Start(std::vector<long> pattern, int repeat) {
    for (long& d : pattern) d = std::max(d, 0L);
    durations_ = std::move(pattern);
    repeat_ = repeat >= 0 && static_cast<size_t>(repeat) < durations_.size() ? repeat : -1;
    loopLength_ =
        repeat_ < 0 ? 0 : std::accumulate(durations_.begin() + repeat_, durations_.end(), 0.0);
    if (loopLength_ <= 0) repeat_ = -1;  // a loop of no time would never let go
    index_ = 0;
    into_ = 0;
    active_ = !durations_.empty();
}

void VibrationPattern::Advance(double seconds, const Pulse& pulse) {
    double remaining = std::max(seconds, 0.0) * 1000.0;
    while (active_) {
        double left = static_cast<double>(durations_[index_]) - into_;
        if (remaining < left) {
            into_ += remaining;
            return;
        }
        remaining -= left;
        into_ = 0;
        if (++index_ == durations_.size()) {
            if (repeat_ < 0) {
                active_ = false;
                return;
            }
            index_ = static_cast<size_t>(repeat_);
            // For {100, 50} repeating from 0, a 400 ms step has 250 left here; fmod by 150 leaves
            // 100, which drops one whole loop.
            remaining = std::fmod(remaining, loopLength_);
        }
        if (index_ % 2 == 1 && durations_[index_] > 0 && pulse) pulse(durations_[index_]);
    }
}

}  // namespace engine
