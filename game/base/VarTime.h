// A value stamped with the game time at which it was set, and the delayed set by field name.
#pragma once

#include <string>

#include "engine/core/Time.h"

namespace engine {
class Component;
}

// The kinds content may hold: VarTime<float>, <int>, <bool> and <Vector3>.
void RegisterVarTimes();

// VarTime<T>::Set(obj, "field", value, delay) sets obj's VarTime field `field` to `value`
// after `delay` seconds of game time, unless a later delayed set on that field came since.
template <class T>
struct VarTime {
    T value{};
    float time = 0;  // game time in seconds of the last stamp

    VarTime() = default;
    VarTime(T v, float t) { Set(std::move(v), t); }

    void Set(T v) { Set(std::move(v), engine::Time::time()); }
    void Set(T v, float t) {
        value = std::move(v);
        time = t;
    }
    // Runs on the game controller (it ends with its scene). The field must be registered
    // with the field registry and hold a VarTime<T>; otherwise nothing changes. Defined in
    // GameController.h, which callers include.
    static void Set(engine::Component* obj, std::string name, T value, float delay);
};
