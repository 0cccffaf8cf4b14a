#include "app/IconArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include "engine/ui/TextureAsset.h"

using engine::PixelImage;

PixelImage IconArt::Load(const std::filesystem::path& png, std::string* error) {
    PixelImage image;
    auto picture = engine::TextureAsset::LoadPng(png, error);
    if (!picture) return image;
    image.width = picture->width();
    image.height = picture->height();
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    for (int y = 0; y < image.height; ++y)  // the texture's rows go bottom up
        for (int x = 0; x < image.width; ++x) {
            engine::Color c = picture->GetPixel(x, image.height - 1 - y);
            std::uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            const float channels[4] = {c.r, c.g, c.b, c.a};
            for (int i = 0; i < 4; ++i)
                p[i] = std::uint8_t(std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255));
        }
    return image;
}

PixelImage IconArt::Cut(const PixelImage& picture, int left, int top, int side, int size) {
    PixelImage icon;
    if (side <= 0 || size <= 0 || left < 0 || top < 0 || left + side > picture.width ||
        top + side > picture.height)
        return icon;
    icon.width = icon.height = size;
    icon.rgba.resize(size_t(size) * size_t(size) * 4);
    const std::uint8_t* start =
        &picture.rgba[(size_t(top) * size_t(picture.width) + size_t(left)) * 4];
    stbir_resize_uint8_srgb(start, side, side, picture.width * 4, icon.rgba.data(), size, size,
                            size * 4, 4, 3, 0);

    // Corners: coverage of each pixel by the rounded square, from its distance to the corner's
    // circle, so the edge is smooth at every size.
    const float radius = float(size) / 5;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float cx = std::clamp(px, radius, float(size) - radius);
            float cy = std::clamp(py, radius, float(size) - radius);
            float outside = std::hypot(px - cx, py - cy) - radius;  // > 0 beyond the curve
            float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            std::uint8_t& a = icon.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3];
            a = std::uint8_t(std::lround(float(a) * coverage));
        }
    return icon;
}
