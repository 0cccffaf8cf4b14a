// GL textures for sprite textures, made when first drawn and re-uploaded when their pixels
// change, and for the font cache's atlas pages. Only used while a GL context is current.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

struct ImFontAtlas;

namespace engine {

class SpriteTexture;

class UiTextures {
public:
    UiTextures() = default;
    ~UiTextures();  // needs the GL context still current to free the textures
    UiTextures(const UiTextures&) = delete;
    UiTextures& operator=(const UiTextures&) = delete;

    // The GL texture name showing t (0 when it cannot be made).
    unsigned int Get(const SpriteTexture& t);
    // The GL texture of a font atlas page, made the first time it is asked for (a page never
    // changes after); the page's CPU copy of its pixels is freed then.
    unsigned int FontPage(std::uint64_t id, ImFontAtlas& atlas);
    void KeepFontPages(const std::vector<std::uint64_t>& alive);  // frees the others' textures
    // True once after a texture was made or re-uploaded: the picture changed with it.
    bool TakeUploaded() { return std::exchange(uploaded_, false); }
    void Clear();  // frees every texture
    // Forgets the textures without freeing them (their GL context is gone).
    void Abandon() {
        textures_.clear();
        fontPages_.clear();
    }

private:
    struct Entry {
        unsigned int name = 0;
        std::uint64_t version = 0;
    };
    std::unordered_map<std::uint64_t, Entry> textures_;
    std::unordered_map<std::uint64_t, unsigned int> fontPages_;  // page id -> texture
    bool uploaded_ = false;
};

}  // namespace engine
