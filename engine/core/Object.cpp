/*
 * Gives each object a table slot for its lifetime; a freed slot moves to a new generation, so
 * handles to its former object read as null.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t nextInstanceId = 1;
}

ObjectTable::Handle ObjectTable::Add(Object* obj) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = std::uint32_t(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = obj;
    return {index, slots_[index].generation};
}

void ObjectTable::Remove(Handle h) {
    if (h.generation == 0 || h.index >= slots_.size()) return;
    Slot& s = slots_[h.index];
    // A second removal with the same handle stops here: slot 5, removed at generation 1, is now at
    // 2.
    if (s.generation != h.generation) return;
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;  // 0 means empty
    free_.push_back(h.index);
}

Object::Object() : instanceId_(nextInstanceId++) { handle_ = ObjectTable::Add(this); }

Object::~Object() { ObjectTable::Remove(handle_); }

}  // namespace engine
