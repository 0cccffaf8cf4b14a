// The input events waiting for the latch, first in, first out, one queue per channel: the
// pointer (its moves and all its buttons), each key, and typed text. Every event is stamped
// with its arrival. The latch visits the waiting events in arrival order across the channels
// and closes a channel at the first event that must wait a frame; what waits behind it is not
// looked at again in that frame, so a frame costs the events it takes, however many wait.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputQueue {
public:
    InputQueue();

    // Appends the event to its channel; one that no channel takes (a button or key the latch
    // does not know) is dropped.
    void Push(InputEvent e);
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Offers the waiting events in arrival order. take(event) returns true when the event is
    // used up (it took effect or changed nothing), false when it must wait: its channel is then
    // closed until the next Drain.
    template <class Take>
    void Drain(Take&& take);

private:
    struct Waiting {
        std::uint64_t arrival;
        InputEvent event;
    };
    using Front =
        std::pair<std::uint64_t, std::size_t>;  // arrival of a channel's first event, channel

    static int ChannelOf(const InputEvent& e);  // -1: no channel

    std::vector<std::deque<Waiting>> channels_;
    std::vector<Front> open_;  // a min-heap over the open channels, kept for its storage
    std::size_t size_ = 0;
    std::uint64_t nextArrival_ = 0;
};

template <class Take>
void InputQueue::Drain(Take&& take) {
    if (size_ == 0) return;
    open_.clear();
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (!channels_[c].empty()) open_.push_back({channels_[c].front().arrival, c});
    const auto later = std::greater<Front>{};
    std::make_heap(open_.begin(), open_.end(), later);
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        std::size_t c = open_.back().second;
        open_.pop_back();
        std::deque<Waiting>& queue = channels_[c];
        if (!take(queue.front().event)) continue;  // the channel waits for the next frame
        queue.pop_front();
        --size_;
        if (queue.empty()) continue;
        open_.push_back({queue.front().arrival, c});
        std::push_heap(open_.begin(), open_.end(), later);
    }
}

}  // namespace engine
