#include "game/base/VarTime.h"

#include "engine/core/TypeRegistry.h"
#include "toolkit/Types.h"

namespace {

template <class T>
void RegisterVarTime(const char* name) {
    engine::TypeRegistry::Register<VarTime<T>>(name)
        .Field("value", &VarTime<T>::value)
        .Field("time", &VarTime<T>::time);
}

}  // namespace

void RegisterVarTimes() {
    RegisterVarTime<float>("VarTime<float>");
    RegisterVarTime<int>("VarTime<int>");
    RegisterVarTime<bool>("VarTime<bool>");
    RegisterVarTime<Vector3>("VarTime<Vector3>");
}
