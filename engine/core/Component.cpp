#include "engine/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/Runtime.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

// Setting the same value again returns early, so the runtime hears only real changes. The flag is
// stored before the call; with no current runtime it is just stored.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (Runtime::HasCurrent()) Runtime::Current().OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    return Runtime::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Runtime::Current().routines().Stop(handle); }

void Component::StopAllRoutines() { Runtime::Current().routines().StopAll(this); }

std::uint32_t Component::AssignTypeSlot() const {
    static std::unordered_map<std::type_index, std::uint32_t> slots;
    auto [it, added] =
        slots.try_emplace(std::type_index(typeid(*this)), std::uint32_t(slots.size() + 1));
    typeSlot_ = it->second;
    return typeSlot_;
}

}  // namespace engine
