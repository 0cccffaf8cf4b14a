// Reading and writing the persistent keys in their store encoding (bool as integer 1/0,
// vectors and colours as text); a missing entry reads as the key's default.
#pragma once

#include <cassert>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "engine/store/Store.h"
#include "game/enums/Data.h"
#include "toolkit/Types.h"

// A boxed value of one of the types a key can have.
using DataValue = std::variant<bool, int, float, std::string, Vector2, Vector2Int, Vector3,
                               Vector3Int, Vector4, Color>;

// The level counter stops here, so that the next level's number (shown beside it) fits.
inline constexpr int kMaxPlayableLevel = std::numeric_limits<int>::max() - 1;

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

    // The stored value in the key's type; empty for a key outside the defaults table. A
    // stored value the game cannot play (a level below 1, negative coins or upgrade levels)
    // reads as the nearest one it can, which is stored back with one warning.
    static std::optional<DataValue> Read(Data key);
};

// One step of play that must be saved whole (a purchase, the end of a build, a level won or
// lost): the keys written while it lives reach the save in one commit.
class DataGroup {
public:
    DataGroup();

private:
    engine::StoreGroup group_;
};
