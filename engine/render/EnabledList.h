// The enabled components of one type, in the order they were enabled: the renderer walks
// these lists instead of searching the scene every frame.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

template <typename T>
class EnabledList {
public:
    static void Add(T* c) {
        if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
    }
    static void Remove(T* c) { std::erase(items_, c); }
    static const std::vector<T*>& items() { return items_; }

private:
    static inline std::vector<T*> items_;
};

}  // namespace engine
