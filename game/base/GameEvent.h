// One event of the hub: a multicast list of listeners, called in the order they were added.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

// Raising is re-entrant: delivery runs over a snapshot, so a listener may raise events or
// add listeners (added ones hear from the next raise on). A listener removed while an event
// is being delivered is not called any more; one tied to an owner is skipped (and dropped)
// once that owner has been destroyed.
template <class... Args>
class GameEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Handle = int;  // from AddListener, for RemoveListener; never 0

    Handle AddListener(Listener listener) { return Add(nullptr, std::move(listener)); }
    // For a listener that calls into `owner` (usually the component adding it).
    Handle AddListener(const engine::Object* owner, Listener listener) {
        return Add(owner, std::move(listener));
    }
    void RemoveListener(Handle handle) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i]->handle == handle) {
                entries_[i]->removed = true;
                entries_.erase(entries_.begin() + std::ptrdiff_t(i));
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }
    size_t listenerCount() const { return entries_.size(); }
    // Who listens, in the order they are called: each listener's owner (null for one without).
    std::vector<const engine::Object*> listenerOwners() const {
        std::vector<const engine::Object*> out;
        for (const auto& e : entries_) out.push_back(e->owned ? e->owner.get() : nullptr);
        return out;
    }

    void Invoke(Args... args) {
        if (entries_.empty()) return;
        std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        bool sawDead = false;
        for (const auto& e : snapshot) {
            if (e->removed) continue;
            if (e->owned && !e->owner.get()) {
                sawDead = true;
                continue;
            }
            e->listener(args...);
        }
        if (sawDead)
            std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) {
                return e->owned && !e->owner.get();
            });
    }

private:
    struct Entry {
        Handle handle;
        engine::Ref<const engine::Object> owner;
        bool owned;
        bool removed = false;
        Listener listener;
    };

    Handle Add(const engine::Object* owner, Listener listener) {
        Handle h = ++lastHandle_;
        entries_.push_back(
            std::make_shared<Entry>(Entry{h, engine::Ref<const engine::Object>(owner),
                                          owner != nullptr, false, std::move(listener)}));
        return h;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    Handle lastHandle_ = 0;
};
