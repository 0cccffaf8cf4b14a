// Which of the 32 layers collide with which: a symmetric matrix, all pairs on by default.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    LayerMatrix() { rows_.fill(~0u); }

    bool Collides(int a, int b) const {
        return Valid(a) && Valid(b) && (rows_[size_t(a)] >> b & 1u);
    }
    void Set(int a, int b, bool collide) {
        if (!Valid(a) || !Valid(b)) return;
        SetBit(a, b, collide);
        SetBit(b, a, collide);
    }
    // Bit i set when layer i collides with the given layer.
    std::uint32_t Mask(int layer) const { return Valid(layer) ? rows_[size_t(layer)] : 0u; }
    static bool Valid(int layer) { return layer >= 0 && layer < kLayers; }
    friend bool operator==(const LayerMatrix&, const LayerMatrix&) = default;

private:
    void SetBit(int row, int col, bool on) {
        if (on)
            rows_[size_t(row)] |= 1u << col;
        else
            rows_[size_t(row)] &= ~(1u << col);
    }
    std::array<std::uint32_t, kLayers> rows_{};
};

}  // namespace engine
