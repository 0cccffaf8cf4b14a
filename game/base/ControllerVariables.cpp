#include "game/base/ControllerVariables.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "game/base/PlayVariables.h"

namespace {

using Pointer = std::variant<bool*, int*, float*, std::string*>;

// The variables a boxed value can hold (the state is not one), spelled as the controller spells
// them: GamePorgress is not GameProgress, so that key has no row.
std::optional<Pointer> Find(std::string_view name) {
    using G = PlayVariables;
    static const std::pair<std::string_view, Pointer> table[] = {
        {"Score", &G::Score},
        {"GameTime", &G::GameTime},
        {"Level", &G::Level},
        {"Coin", &G::Coin},
        {"Diamond", &G::Diamond},
        {"Kills", &G::Kills},
        {"Life", &G::Life},
        {"PlayerName", &G::PlayerName},
        {"IsVibration", &G::IsVibration},
        {"GamePorgress", &G::GamePorgress},
        {"AxeLevel", &G::AxeLevel},
        {"PlayerCap", &G::PlayerCap},
        {"PlayerSpeedLvl", &G::PlayerSpeedLvl},
        {"PlayerSkinIdx", &G::PlayerSkinIdx},
        {"AssetType", &G::AssetType},
        {"FloorIdx", &G::FloorIdx},
        {"MachineLevel", &G::MachineLevel},
        {"MachineSpeed", &G::MachineSpeed},
        {"MachineCap", &G::MachineCap},
    };
    for (const auto& [n, p] : table)
        if (n == name) return p;
    return std::nullopt;
}

std::optional<double> Number(const DataValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<int>(&v)) return double(*i);
    if (auto* f = std::get_if<float>(&v)) return double(*f);
    return std::nullopt;
}

int ToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(d);  // toward zero
}

}  // namespace

std::optional<DataValue> ControllerVariables::Get(std::string_view name) {
    std::optional<Pointer> p = Find(name);
    if (!p) return std::nullopt;
    return std::visit([](auto* v) -> DataValue { return *v; }, *p);
}

bool ControllerVariables::Set(std::string_view name, const DataValue& value) {
    std::optional<Pointer> p = Find(name);
    if (!p) return false;
    return std::visit(
        [&](auto* v) {
            using T = std::remove_pointer_t<decltype(v)>;
            if (const T* same = std::get_if<T>(&value)) {
                *v = *same;
                return true;
            }
            if constexpr (std::is_same_v<T, std::string>) {
                return false;
            } else {
                std::optional<double> n = Number(value);
                if (!n) return false;
                if constexpr (std::is_same_v<T, bool>)
                    *v = *n != 0;
                else if constexpr (std::is_same_v<T, int>)
                    *v = ToInt(*n);
                else
                    *v = float(*n);
                return true;
            }
        },
        *p);
}
