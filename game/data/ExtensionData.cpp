#include "game/data/ExtensionData.h"

#include <limits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/data/DataDefaults.h"
#include "game/data/ExtensionTypeCast.h"

using engine::Store;

namespace {

const DataValue* DefaultOf(Data key) {
    const auto& table = DataDefaults();
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

std::optional<double> Arithmetic(const DataValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<int>(&v)) return double(*i);
    if (auto* f = std::get_if<float>(&v)) return double(*f);
    return std::nullopt;
}

// The integer keys whose stored value can crash or lock the game, and the range it can play:
// level 0 has no island, a level past the cap would wrap when it is raised or shown as the
// next one, and negative coins or upgrade levels make prices and capacities nonsense.
struct PlayableRange {
    Data key;
    int min, max;
};
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr PlayableRange kPlayableRanges[] = {
    {Data::Level, 1, kMaxPlayableLevel}, {Data::Coin, 0, kIntMax},
    {Data::AxeLevel, 0, kIntMax},        {Data::PlayerCap, 0, kIntMax},
    {Data::PlayerSpeedLvl, 0, kIntMax},
};

// The stored integer, mended (and the mend stored back) when the game cannot play it.
int PlayableInt(Store& store, Data key, std::string_view name, int fallback) {
    const int stored = store.GetInt(name, fallback);
    for (const PlayableRange& r : kPlayableRanges) {
        if (r.key != key || (stored >= r.min && stored <= r.max)) continue;
        const int mended = stored < r.min ? r.min : r.max;
        engine::Log::Warning("save: " + std::string(name) + " is " + std::to_string(stored) +
                             ", which the game cannot play; it reads as " + std::to_string(mended) +
                             " from now on");
        store.SetInt(name, mended);
        return mended;
    }
    return stored;
}

int ToInt(double d) {
    if (!(d == d)) return 0;  // NaN
    if (d >= 2147483647.0) return 2147483647;
    if (d <= -2147483648.0) return -2147483647 - 1;
    return int(d);  // toward zero
}

}  // namespace

std::optional<DataValue> ExtensionData::Read(Data key) {
    const DataValue* def = DefaultOf(key);
    if (!def) return std::nullopt;
    Store& store = Store::Main();
    const std::string_view name = DataName(key);
    return std::visit(
        [&](const auto& d) -> DataValue {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, bool>)
                return store.GetInt(name, d ? 1 : 0) == 1;
            else if constexpr (std::is_same_v<T, int>)
                return PlayableInt(store, key, name, d);
            else if constexpr (std::is_same_v<T, float>)
                return store.GetFloat(name, d);
            else if constexpr (std::is_same_v<T, std::string>)
                return store.GetString(name, d);
            else if constexpr (std::is_same_v<T, Vector2>)
                return ExtensionTypeCast::V2(store.GetString(name, Str(d)));
            else if constexpr (std::is_same_v<T, Vector2Int>)
                return ExtensionTypeCast::V2I(store.GetString(name, Str(d)));
            else if constexpr (std::is_same_v<T, Vector3>)
                return ExtensionTypeCast::V3(store.GetString(name, Str(d)));
            else if constexpr (std::is_same_v<T, Vector3Int>)
                return ExtensionTypeCast::V3I(store.GetString(name, Str(d)));
            else if constexpr (std::is_same_v<T, Vector4>)
                return ExtensionTypeCast::V4(store.GetString(name, Str(d)));
            else
                return ExtensionTypeCast::Col(store.GetString(name, Str(d)));
        },
        *def);
}

void ExtensionData::Set(Data key, const DataValue& value) {
    const DataValue* def = DefaultOf(key);
    if (!def) return;
    DataValue v = value;
    if (v.index() != def->index()) {
        std::optional<double> num = Arithmetic(value);
        if (!num) return;
        if (std::holds_alternative<bool>(*def))
            v = *num != 0;
        else if (std::holds_alternative<int>(*def))
            v = ToInt(*num);
        else if (std::holds_alternative<float>(*def))
            v = float(*num);
        else
            return;
    }
    Store& store = Store::Main();
    const std::string_view name = DataName(key);
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>)
                store.SetInt(name, x ? 1 : 0);
            else if constexpr (std::is_same_v<T, int>)
                store.SetInt(name, x);
            else if constexpr (std::is_same_v<T, float>)
                store.SetFloat(name, x);
            else if constexpr (std::is_same_v<T, std::string>)
                store.SetString(name, x);
            else
                store.SetString(name, Str(x));
        },
        v);
}

DataGroup::DataGroup() : group_(Store::Main()) {}
