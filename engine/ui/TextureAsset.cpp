#include "engine/ui/TextureAsset.h"

#include <string_view>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "engine/core/Assets.h"
#include "engine/core/ContentReader.h"

namespace engine {

namespace {

std::shared_ptr<SpriteTexture> LoadTexture(const nlohmann::json& doc, AssetReader& reader) {
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "type" && it.key() != "image" && it.key() != "filterMode") {
            reader.Fail(it.key(), "unknown key (a texture has \"image\" and \"filterMode\")",
                        ContentError::Kind::Malformed);
            return nullptr;
        }
    if (!doc.contains("image") || !doc["image"].is_string()) {
        reader.Fail("image", "expected the picture's file name, e.g. \"Atlas.png\"");
        return nullptr;
    }
    const std::string image = doc["image"].get<std::string>();
    if (!IsPathInsideAssetFolder(image)) {
        reader.Fail("image", "'" + image + "' must be a path inside the texture's folder");
        return nullptr;
    }
    FilterMode filter = FilterMode::Bilinear;
    if (doc.contains("filterMode")) {
        const nlohmann::json& f = doc["filterMode"];
        if (f == "Point")
            filter = FilterMode::Point;
        else if (f != "Bilinear") {
            reader.Fail("filterMode", "expected \"Point\" or \"Bilinear\", got " + f.dump());
            return nullptr;
        }
    }
    const std::filesystem::path folder = std::filesystem::path(reader.file()).parent_path();
    std::string error;
    auto texture = TextureAsset::LoadPng(
        std::filesystem::path(Assets::contentRoot()) / folder / image, &error);
    if (!texture) {
        reader.Fail("image", error, ContentError::Kind::MissingAsset);
        return nullptr;
    }
    texture->filterMode = filter;
    return texture;
}

}  // namespace

std::shared_ptr<SpriteTexture> TextureAsset::LoadPng(const std::filesystem::path& file,
                                                     std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<SpriteTexture> {
        if (error) *error = file.string() + ": " + why;
        return nullptr;
    };
    std::string bytes, readError;
    if (ContentReader::Read(file, bytes, readError) != FileRead::Result::Ok) return fail(readError);
    if (bytes.size() > size_t(1) << 30) return fail("the file is too big for a picture");
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // The size first, so a huge picture is refused before it is unpacked.
    if (!stbi_info_from_memory(data, int(bytes.size()), &w, &h, &channels))
        return fail(std::string("not a PNG picture (") + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return fail(std::to_string(w) + "x" + std::to_string(h) + " pixels is beyond " +
                    std::to_string(kMaxSide) + " on a side");
    stbi_uc* rgba = stbi_load_from_memory(data, int(bytes.size()), &w, &h, &channels, 4);
    if (!rgba) return fail(std::string("cannot read the picture (") + stbi_failure_reason() + ")");
    auto texture = SpriteTexture::Create(w, h);
    std::vector<Color> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const stbi_uc* row =
            rgba + size_t(h - 1 - y) * size_t(w) * 4;  // the file's rows run top down
        for (int x = 0; x < w; ++x) {
            const stbi_uc* p = row + size_t(x) * 4;
            pixels[size_t(y) * size_t(w) + size_t(x)] =
                Color(float(p[0]) / 255.0f, float(p[1]) / 255.0f, float(p[2]) / 255.0f,
                      float(p[3]) / 255.0f);
        }
    }
    stbi_image_free(rgba);
    texture->SetPixels(pixels);
    return texture;
}

void TextureAsset::Register() { Assets::RegisterType<SpriteTexture>("Texture", LoadTexture); }

}  // namespace engine
