#include "engine/ui/UiTextures.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/ui/SpriteTexture.h"

namespace engine {

UiTextures::~UiTextures() { Clear(); }

void UiTextures::Clear() {
    for (auto& [id, e] : textures_) glDeleteTextures(1, &e.name);
    textures_.clear();
    for (auto& [id, name] : fontPages_) glDeleteTextures(1, &name);
    fontPages_.clear();
}

unsigned int UiTextures::FontPage(std::uint64_t id, ImFontAtlas& atlas) {
    unsigned int& name = fontPages_[id];
    if (name != 0) return name;
    unsigned char* alpha = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&alpha, &width, &height);
    // Glyphs are white with coverage in alpha, which is all an atlas holds: one channel
    // sampled as (1, 1, 1, coverage) looks the same as four at a quarter of the memory.
    GLint last = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &last);
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    // WebGL has no swizzles: white and coverage in two channels.
    std::vector<unsigned char> la(size_t(width) * size_t(height) * 2, 255);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) la[2 * i + 1] = alpha[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width, height, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, la.data());
#else
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
#endif
    glBindTexture(GL_TEXTURE_2D, GLuint(last));
    atlas.ClearTexData();
    uploaded_ = true;
    return name;
}

void UiTextures::KeepFontPages(const std::vector<std::uint64_t>& alive) {
    std::erase_if(fontPages_, [&](const auto& entry) {
        if (std::find(alive.begin(), alive.end(), entry.first) != alive.end()) return false;
        glDeleteTextures(1, &entry.second);
        return true;
    });
}

unsigned int UiTextures::Get(const SpriteTexture& t) {
    Entry& e = textures_[t.id()];
    if (e.name != 0 && e.version == t.version()) return e.name;
    if (e.name == 0) glGenTextures(1, &e.name);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(t.pixels().size() * 4);
    for (const Color& c : t.pixels())
        for (float v : {c.r, c.g, c.b, c.a})
            rgba.push_back(std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f));
    GLint last = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &last);
    glBindTexture(GL_TEXTURE_2D, e.name);
    GLint filter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    glBindTexture(GL_TEXTURE_2D, GLuint(last));
    e.version = t.version();
    uploaded_ = true;
    return e.name;
}

}  // namespace engine
