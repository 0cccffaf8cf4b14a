// A list of callbacks a widget raises (a button's onClick, a toggle's onValueChanged).
// Listeners may add or remove listeners while the event is being raised.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener l) {
        int h = next_++;
        listeners_.emplace_back(h, std::move(l));
        return h;
    }
    void RemoveListener(int handle) {
        std::erase_if(listeners_, [handle](const auto& p) { return p.first == handle; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return int(listeners_.size()); }

    void Invoke(Args... args) const {
        auto copy = listeners_;  // a listener may change the list
        for (auto& [h, fn] : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

}  // namespace engine
