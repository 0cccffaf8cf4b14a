#include "engine/ui/SpriteTexture.h"

#include <algorithm>

namespace engine {

namespace {
std::uint64_t nextTextureId = 1;
}

SpriteTexture::SpriteTexture(int width, int height, Color fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(size_t(width_) * size_t(height_), fill),
      id_(nextTextureId++) {}

Color SpriteTexture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void SpriteTexture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Color& p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    changed_ |= !(p == c);
    p = c;
}

void SpriteTexture::SetPixels(const std::vector<Color>& pixels) {
    size_t n = std::min(pixels.size(), pixels_.size());
    changed_ |= !std::equal(pixels.begin(), pixels.begin() + std::ptrdiff_t(n), pixels_.begin());
    std::copy_n(pixels.begin(), n, pixels_.begin());
}

}  // namespace engine
