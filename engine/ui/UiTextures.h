// GL textures for sprite textures, made when first drawn and re-uploaded when their pixels
// change. Only used while a GL context is current.
#pragma once

#include <cstdint>
#include <unordered_map>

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
    void Clear();  // frees every texture
    // Forgets the textures without freeing them (their GL context is gone).
    void Abandon() { textures_.clear(); }

private:
    struct Entry {
        unsigned int name = 0;
        std::uint64_t version = 0;
    };
    std::unordered_map<std::uint64_t, Entry> textures_;
};

}  // namespace engine
