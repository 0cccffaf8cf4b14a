// Reading and writing the persistent keys in their store encoding (bool as integer 1/0,
// vectors and colours as text); a missing entry reads as the key's default.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <variant>

#include "game/enums/Data.h"
#include "toolkit/Types.h"

// A boxed value of one of the types a key can have.
using DataValue = std::variant<bool, int, float, std::string, Vector2, Vector2Int, Vector3, Vector3Int, Vector4, Color>;

struct ExtensionData {
    // T must be the key's type (a programming error otherwise: T{} in release builds).
    template <class T>
    static T Get(Data key) {
        std::optional<DataValue> v = Read(key);
        if (!v) return T{};  // not a key of the defaults table
        if (const T* p = std::get_if<T>(&*v)) return *p;
        assert(false && "ExtensionData::Get with a type other than the key's");
        return T{};
    }
    // Writes `value` under the key's name. A bool, int or float value is converted to the
    // key's type when that is another of the three; any other mismatch, and a key outside
    // the defaults table, writes nothing.
    static void Set(Data key, const DataValue& value);

    // The stored value in the key's type; empty for a key outside the defaults table.
    static std::optional<DataValue> Read(Data key);
};
