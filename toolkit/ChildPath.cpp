#include "toolkit/ChildPath.h"

#include <charconv>

#include "engine/core/Transform.h"

std::vector<int> ChildPath::Parse(std::string_view text) {
    std::vector<int> out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        int v = 0;
        auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + j, v);
        // A number too long for an int names no child: keep it as an index that is never there.
        out.push_back(ec == std::errc() ? v : -1);
        i = j;
    }
    return out;
}

engine::Transform* ChildPath::Walk(engine::Transform* from) const {
    for (int i : idx_) {
        if (!from || i < 0 || i >= from->childCount()) return nullptr;
        from = from->GetChild(i);
    }
    return from;
}
