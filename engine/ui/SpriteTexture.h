// A small image made in code (there are no art files): colours by pixel, bottom row first,
// sampled with bilinear or point filtering. The UI uploads it to GL when it is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class SpriteTexture {
public:
    SpriteTexture(int width, int height, Color fill = Color::white());
    static std::shared_ptr<SpriteTexture> Create(int width, int height,
                                                 Color fill = Color::white()) {
        return std::make_shared<SpriteTexture>(width, height, fill);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;

    Color GetPixel(int x, int y) const;                // clamped to the edges
    void SetPixel(int x, int y, Color c);              // outside: ignored
    void SetPixels(const std::vector<Color>& pixels);  // width * height, bottom row first
    const std::vector<Color>& pixels() const { return pixels_; }
    // Marks the pixels as changed, so the next draw uploads them again; pixels set to what
    // they were change nothing (a still screen stays still).
    void Apply() {
        if (changed_) ++version_;
        changed_ = false;
    }
    std::uint64_t version() const { return version_; }
    std::uint64_t id() const { return id_; }  // unique per texture, for the GL cache

private:
    int width_, height_;
    std::vector<Color> pixels_;
    bool changed_ = false;  // since the last Apply
    std::uint64_t version_ = 1;
    std::uint64_t id_;
};

}  // namespace engine
