#include "game/data/StoredDefaults.h"

#include <type_traits>

#include "game/data/DataDefaults.h"
#include "game/data/ExtensionTypeCast.h"

std::optional<engine::Store::Value> StoredDefault(std::string_view name) {
    for (Data key : AllData()) {
        if (DataName(key) != name) continue;
        const auto& table = DataDefaults();
        auto it = table.find(key);
        if (it == table.end()) return std::nullopt;
        return std::visit(
            [](const auto& d) -> engine::Store::Value {
                using T = std::decay_t<decltype(d)>;
                if constexpr (std::is_same_v<T, bool>)
                    return d ? 1 : 0;
                else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> ||
                                   std::is_same_v<T, std::string>)
                    return d;
                else
                    return ExtensionTypeCast::Str(d);
            },
            it->second);
    }
    return std::nullopt;
}
