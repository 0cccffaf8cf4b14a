#include "engine/render/Material.h"

#include <cctype>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/ContentReader.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// Shared by all constructors, so a copy never carries its source's id.
std::uint64_t nextId = 1;

// Defaults of the standard material's properties.
float DefaultFloat(std::string_view prop) {
    // With 0 for "_DstBlend", these make an untouched material opaque: factors One and Zero, depth
    // written.
    if (prop == "_SrcBlend" || prop == "_ZWrite") return 1;
    if (prop == "_Cutoff") return 0.5f;
    return 0;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Fail(std::string* error, std::string msg) {
    // A null error means the caller doesn't want the message; the failure itself is still reported
    // by the return value.
    if (error) *error = std::move(msg);
    return false;
}

std::shared_ptr<Material> Bad(std::string* error, std::string msg) {
    Fail(error, std::move(msg));
    return nullptr;
}

// A number a float can hold: larger ones would become infinite.
bool FitsFloat(const nlohmann::json& v) {
    // The type test comes first because get<double> throws on a string or object. 1e39 is a valid
    // double but above the float maximum of about 3.4e38, so it is refused.
    return v.is_number() && std::abs(v.get<double>()) <= double(std::numeric_limits<float>::max());
}

}  // namespace

Material::Material() : id_(nextId++) {}

Material::Material(ShaderKind s, Color c, std::string n)
    : name(std::move(n)), shader(s), id_(nextId++) {
    setColor(c);
}

// Written out because the copy needs a fresh id; a member added to the class must be added here
// too, or copies lose it.
Material::Material(const Material& o)
    : name(o.name),
      shader(o.shader),
      id_(nextId++),
      colors_(o.colors_),
      floats_(o.floats_),
      keywords_(o.keywords_),
      renderQueue_(o.renderQueue_) {}

void Material::SetColor(std::string_view prop, Color c) {
    colors_.insert_or_assign(std::string(prop), c);
}

Color Material::GetColor(std::string_view prop) const {
    // The map's std::less<> compares the view directly with the stored strings, so a lookup builds
    // no temporary string.
    auto it = colors_.find(prop);
    if (it != colors_.end()) return it->second;
    return prop == "_Color" ? Color::white() : Color::clear();
}

bool Material::HasColor(std::string_view prop) const { return colors_.find(prop) != colors_.end(); }

void Material::SetFloat(std::string_view prop, float v) {
    floats_.insert_or_assign(std::string(prop), v);
}

float Material::GetFloat(std::string_view prop) const {
    auto it = floats_.find(prop);
    return it != floats_.end() ? it->second : DefaultFloat(prop);
}

bool Material::HasFloat(std::string_view prop) const { return floats_.find(prop) != floats_.end(); }

void Material::EnableKeyword(std::string_view k) { keywords_.emplace(k); }

void Material::DisableKeyword(std::string_view k) {
    // Erasing through an iterator lets the view be used as is; a keyword that isn't set is left
    // without effect.
    auto it = keywords_.find(k);
    if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view k) const {
    return keywords_.find(k) != keywords_.end();
}

void Material::SetRenderingMode(RenderingMode mode) {
    struct Row {
        BlendFactor src, dst;
        int zWrite;
        bool alphaTest, alphaBlend, premultiply;
        int queue;
    };
    Row r;
    switch (mode) {
        case RenderingMode::Opaque:
            r = {BlendFactor::One, BlendFactor::Zero, 1, false, false, false, -1};
            break;
        case RenderingMode::Cutout:
            r = {BlendFactor::One, BlendFactor::Zero, 1, true, false, false, 2450};
            break;
        case RenderingMode::Fade:
            r = {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 0, false, true, false, 3000};
            break;
        case RenderingMode::Transparent:
            r = {BlendFactor::One, BlendFactor::OneMinusSrcAlpha, 0, false, false, true, 3000};
            break;
        default:
            return;  // not a mode: nothing changes
    }
    SetInt("_Mode", int(mode));
    SetInt("_SrcBlend", int(r.src));
    SetInt("_DstBlend", int(r.dst));
    SetInt("_ZWrite", r.zWrite);
    auto keyword = [this](const char* k, bool on) { on ? EnableKeyword(k) : DisableKeyword(k); };
    keyword("_ALPHATEST_ON", r.alphaTest);
    keyword("_ALPHABLEND_ON", r.alphaBlend);
    keyword("_ALPHAPREMULTIPLY_ON", r.premultiply);
    renderQueue_ = r.queue;
}

RenderingMode Material::renderingMode() const {
    int m = GetInt("_Mode");
    // "_Mode" is an ordinary float that SetFloat can set to anything, so a number outside 0 to 3
    // reads as Opaque. An absent one defaults to 0, which is Opaque too.
    return m >= 0 && m <= 3 ? RenderingMode(m) : RenderingMode::Opaque;
}

std::optional<ShaderKind> Material::ShaderFromName(std::string_view n) {
    std::string s = Lower(n);
    if (s == "standard" || s == "lit/smooth" || s == "lit smooth" || s == "litsmooth")
        return ShaderKind::LitSmooth;
    if (s == "lit/flat" || s == "lit flat" || s == "litflat" || s == "flat")
        return ShaderKind::LitFlat;
    if (s == "unlit" || s == "unlit/color") return ShaderKind::Unlit;
    return std::nullopt;
}

const char* Material::ShaderName(ShaderKind k) {
    switch (k) {
        case ShaderKind::LitFlat:
            return "Lit/Flat";
        case ShaderKind::LitSmooth:
            return "Standard";
        case ShaderKind::Unlit:
            return "Unlit";
    }
    return "?";
}

std::optional<RenderingMode> Material::RenderingModeFromName(std::string_view n) {
    std::string s = Lower(n);
    if (s == "opaque") return RenderingMode::Opaque;
    if (s == "cutout") return RenderingMode::Cutout;
    if (s == "fade") return RenderingMode::Fade;
    if (s == "transparent") return RenderingMode::Transparent;
    return std::nullopt;
}

std::optional<Color> Material::ParseColor(const nlohmann::json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) return std::nullopt;
        for (char ch : s)
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        auto byte = [&](size_t i) {
            return float(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
        };
        return Color(byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f);
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FitsFloat(j[i])) return std::nullopt;
            v[i] = j[i].get<float>();
        }
        return Color(v[0], v[1], v[2], v[3]);
    }
    return std::nullopt;
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, std::string* error) {
    if (!j.is_object()) {
        Fail(error, "a material must be a JSON object");
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "name") {
            if (!v.is_string()) return Bad(error, "\"name\" must be a string");
            m->name = v.get<std::string>();
        } else if (key == "shader") {
            auto s = v.is_string() ? ShaderFromName(v.get<std::string>()) : std::nullopt;
            if (!s) return Bad(error, "\"shader\": unknown shader " + v.dump());
            m->shader = *s;
        } else if (key == "color") {
            auto c = ParseColor(v);
            if (!c) return Bad(error, "\"color\": not a colour: " + v.dump());
            m->setColor(*c);
        } else if (key == "renderingMode") {
            auto r = v.is_string() ? RenderingModeFromName(v.get<std::string>()) : std::nullopt;
            if (!r) return Bad(error, "\"renderingMode\": unknown mode " + v.dump());
            m->SetRenderingMode(*r);
        } else if (key == "colors" || key == "floats") {
            if (!v.is_object()) return Bad(error, "\"" + key + "\" must be an object");
            for (auto p = v.begin(); p != v.end(); ++p) {
                if (key == "colors") {
                    auto c = ParseColor(p.value());
                    if (!c) return Bad(error, "\"colors\"." + p.key() + ": not a colour");
                    m->SetColor(p.key(), *c);
                } else {
                    if (!p.value().is_number())
                        return Bad(error, "\"floats\"." + p.key() + ": not a number");
                    if (!FitsFloat(p.value()))
                        return Bad(error, "\"floats\"." + p.key() + ": out of range for a float");
                    m->SetFloat(p.key(), p.value().get<float>());
                }
            }
        } else if (key == "keywords") {
            if (!v.is_array()) return Bad(error, "\"keywords\" must be a list of strings");
            for (const auto& k : v) {
                if (!k.is_string()) return Bad(error, "\"keywords\" must be a list of strings");
                m->EnableKeyword(k.get<std::string>());
            }
        } else if (key == "renderQueue") {
            if (!v.is_number_integer() ||
                v.get<double>() < double(std::numeric_limits<int>::min()) ||
                v.get<double>() > double(std::numeric_limits<int>::max()))
                return Bad(error, "\"renderQueue\" must be an integer");
            m->setRenderQueue(v.get<int>());
        } else {
            return Bad(error, "unknown key \"" + key + "\"");
        }
    }
    // renderQueue after renderingMode wins whatever the key order.
    if (j.contains("renderQueue")) m->setRenderQueue(j["renderQueue"].get<int>());
    return m;
}

std::shared_ptr<Material> Material::LoadFromFile(const std::filesystem::path& file,
                                                 std::string* error) {
    std::string text, why;
    if (ContentReader::Read(file, text, why) != FileRead::Result::Ok) {
        Fail(error, file.string() + ": cannot read the material file (" + why + ")");
        return nullptr;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Fail(error, file.string() + ": not valid JSON");
        return nullptr;
    }
    auto m = FromJson(j, &why);
    if (!m) {
        Fail(error, file.string() + ": " + why);
        return nullptr;
    }
    if (m->name.empty()) m->name = file.stem().string();
    return m;
}

// resources/PATH.json: {"type": "Material", ...the material file's own keys}
void Material::Register() {
    TypeRegistry::RegisterEnum<RenderingMode>("RenderingMode",
                                              {{"Opaque", RenderingMode::Opaque},
                                               {"Cutout", RenderingMode::Cutout},
                                               {"Fade", RenderingMode::Fade},
                                               {"Transparent", RenderingMode::Transparent}});
    Assets::RegisterType<Material>(
        "Material",
        [](const nlohmann::json& doc, AssetReader& reader) -> std::shared_ptr<Material> {
            nlohmann::json body = doc;
            body.erase("type");
            std::string error;
            auto m = Material::FromJson(body, &error);
            if (!m) {
                reader.Fail("", error);
                return nullptr;
            }
            if (m->name.empty()) {  // named after its file, like a loose one
                const std::string& p = reader.path();
                m->name = p.substr(p.find_last_of('/') + 1);
            }
            return m;
        });
}

}  // namespace engine
