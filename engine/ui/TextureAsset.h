// Textures read from PNG pictures in content: resources/PATH.json holds
// {"type": "Texture", "image": "NAME.png", "filterMode": "Point"}, the picture lying beside it
// (the image path is relative to the file's folder). Loaded with Assets::LoadShared<SpriteTexture>.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/SpriteTexture.h"

namespace engine {

struct TextureAsset {
    static void Register();  // the "Texture" asset type

    // Pictures beyond this many pixels on a side are refused (a texture keeps 16 bytes a pixel).
    static constexpr int kMaxSide = 4096;

    // The picture's pixels, bottom row first, each 8-bit channel as byte / 255 (as "#RRGGBB"
    // colours read). Null with the reason in *error when the file is missing, not a PNG, or too
    // big.
    static std::shared_ptr<SpriteTexture> LoadPng(const std::filesystem::path& file,
                                                  std::string* error = nullptr);
};

}  // namespace engine
