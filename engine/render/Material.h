// A material: which shader lights the surface, its main and named colours, named floats,
// keywords, and the rendering mode (opaque, cut-out, fade, transparent) with its blend and
// depth-write states and render queue. Loaded from content as resources/Materials/NAME.json
// ({"type": "Material", ...}).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Color.h"

namespace engine {

enum class ShaderKind {
    LitFlat,    // lit, one normal per face whatever the mesh's normals (the low-poly look)
    LitSmooth,  // lit with the mesh's normals ("Standard")
    Unlit,      // the colour as is (fog still applies)
};

enum class RenderingMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

// Blend factors by number, as the "_SrcBlend" and "_DstBlend" floats hold them.
enum class BlendFactor {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

class Material {
public:
    static void Register();  // as a content asset type

    static constexpr int kGeometryQueue = 2000;    // the shader's own queue (renderQueue -1)
    static constexpr int kLastOpaqueQueue = 2500;  // above: drawn back to front after opaques

    Material();
    explicit Material(ShaderKind shader, Color color = Color::white(), std::string name = "");
    Material(const Material& other);  // a copy with its own id
    Material& operator=(const Material&) = delete;

    std::string name;
    ShaderKind shader = ShaderKind::LitSmooth;

    std::uint64_t id() const { return id_; }
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    // "_Color" is the main colour.
    Color color() const { return GetColor("_Color"); }
    void setColor(Color c) { SetColor("_Color", c); }
    void SetColor(std::string_view prop, Color c);
    Color GetColor(std::string_view prop) const;  // black when absent ("_Color": white)
    bool HasColor(std::string_view prop) const;

    void SetFloat(std::string_view prop, float v);
    float GetFloat(std::string_view prop) const;  // the property's default when absent
    void SetInt(std::string_view prop, int v) { SetFloat(prop, float(v)); }
    int GetInt(std::string_view prop) const { return int(GetFloat(prop)); }
    bool HasFloat(std::string_view prop) const;

    void EnableKeyword(std::string_view k);
    void DisableKeyword(std::string_view k);
    bool IsKeywordEnabled(std::string_view k) const;
    const std::set<std::string, std::less<>>& shaderKeywords() const { return keywords_; }

    // -1 means the shader's own queue (2000).
    int renderQueue() const { return renderQueue_ < 0 ? kGeometryQueue : renderQueue_; }
    int rawRenderQueue() const { return renderQueue_; }
    void setRenderQueue(int q) { renderQueue_ = q; }
    bool drawnAfterOpaques() const { return renderQueue() > kLastOpaqueQueue; }

    // Sets blend factors, depth write, keywords and queue of the mode (and "_Mode").
    void SetRenderingMode(RenderingMode mode);
    RenderingMode renderingMode() const;  // from "_Mode"

    // The states the renderer uses.
    BlendFactor srcBlend() const { return BlendFactor(GetInt("_SrcBlend")); }
    BlendFactor dstBlend() const { return BlendFactor(GetInt("_DstBlend")); }
    bool blends() const {
        return !(srcBlend() == BlendFactor::One && dstBlend() == BlendFactor::Zero);
    }
    bool zWrite() const { return GetInt("_ZWrite") != 0; }
    bool alphaTest() const { return IsKeywordEnabled("_ALPHATEST_ON"); }
    bool premultiplyAlpha() const { return IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"); }
    float cutoff() const { return GetFloat("_Cutoff"); }

    // Content. The file holds {"name", "shader", "color", "renderingMode", "renderQueue",
    // "colors": {prop: colour}, "floats": {prop: number}, "keywords": [..]}; every key is
    // optional. Null (with *error set to a message naming the file and key) on a bad file.
    static std::shared_ptr<Material> LoadFromFile(const std::filesystem::path& file,
                                                  std::string* error = nullptr);
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j,
                                              std::string* error = nullptr);
    static std::optional<ShaderKind> ShaderFromName(
        std::string_view name);  // "Standard", "Lit/Flat", ...
    static const char* ShaderName(ShaderKind kind);
    static std::optional<RenderingMode> RenderingModeFromName(std::string_view name);
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
    static std::optional<Color> ParseColor(const nlohmann::json& j);

private:
    std::uint64_t id_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::set<std::string, std::less<>> keywords_;
    int renderQueue_ = -1;
};

}  // namespace engine
