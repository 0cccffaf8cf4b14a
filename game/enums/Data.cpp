/*
 * Ties each key's number to its text name through one table, which a compile-time check holds in
 * value order so that a key can serve directly as an index. Registration hands the same table to
 * the field registry, while the list of keys is built from the numbers alone.
 */
#include "game/enums/Data.h"

#include <utility>

#include "engine/core/TypeRegistry.h"

namespace {

// The one list of key names: store keys, content and the developer panel all read it.
constexpr std::pair<const char*, Data> kNames[kDataCount] = {
    {"IsWin", Data::IsWin},
    {"Score", Data::Score},
    {"Best", Data::Best},
    {"Level", Data::Level},
    {"Diamond", Data::Diamond},
    {"Coin", Data::Coin},
    {"PlayerName", Data::PlayerName},
    {"IsVibration", Data::IsVibration},
    {"PlayerSkinIdx", Data::PlayerSkinIdx},
    {"LevelIdx", Data::LevelIdx},
    {"MachineLevel", Data::MachineLevel},
    {"MachineSpeed", Data::MachineSpeed},
    {"GameProgress", Data::GameProgress},
    {"MachineCap", Data::MachineCap},
    {"PlayerCap", Data::PlayerCap},
    {"PlayerSpeedLvl", Data::PlayerSpeedLvl},
    {"FloorIdx", Data::FloorIdx},
    {"AssetType", Data::AssetType},
    {"AxeLevel", Data::AxeLevel},
};

// DataName indexes the list by value.
constexpr bool InValueOrder() {
    for (int i = 0; i < kDataCount; ++i)
        if (int(kNames[i].second) != i) return false;
    return true;
}
// Raising kDataCount without adding a row stops the build: the spare entry is zero-filled, so at
// index 19 its value 0 would not match.
static_assert(InValueOrder(), "the key names are listed in value order, one per value");

}  // namespace

void RegisterData() { engine::TypeRegistry::RegisterEnum<Data>("Data", kNames); }

std::string_view DataName(Data key) {
    int i = int(key);
    // The range test comes first, so a cast value such as -1 or 19 never indexes the table.
    return i >= 0 && i < kDataCount ? kNames[size_t(i)].first : std::string_view{};
}

const std::array<Data, kDataCount>& AllData() {
    // Built on the first call and shared afterwards; casting the index needs the values to run
    // from 0 without gaps.
    static const std::array<Data, kDataCount> all = [] {
        std::array<Data, kDataCount> a{};
        for (int i = 0; i < kDataCount; ++i) a[size_t(i)] = Data(i);
        return a;
    }();
    return all;
}
