// The project's names of the 32 physics layers, both ways: number to name and name to
// number. Unnamed layers read as "" and unknown names as -1.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/physics/LayerMatrix.h"

namespace engine {

class LayerNames {
public:
    const std::string& Name(int layer) const {  // "" when unnamed or out of range
        static const std::string none;
        return LayerMatrix::Valid(layer) ? names_[size_t(layer)] : none;
    }
    int Layer(std::string_view name) const {  // -1 when no layer has that name
        if (name.empty()) return -1;
        for (int i = 0; i < LayerMatrix::kLayers; ++i)
            if (names_[size_t(i)] == name) return i;
        return -1;
    }
    void Set(int layer, std::string name) {
        if (LayerMatrix::Valid(layer)) names_[size_t(layer)] = std::move(name);
    }
    friend bool operator==(const LayerNames&, const LayerNames&) = default;

private:
    std::array<std::string, LayerMatrix::kLayers> names_;
};

}  // namespace engine
