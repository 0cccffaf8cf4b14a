#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/ContentReader.h"

namespace engine {

namespace {

// Accepts whole numbers from 0 to kLayers - 1 and leaves layer untouched otherwise; 3.0 is refused
// because JSON reads it as a float.
bool ReadLayer(const nlohmann::json& v, int& layer) {
    if (!v.is_number_integer()) return false;
    // Read wide, so that 4294967296 fails the range check; narrowed to a 32-bit int first it would
    // become layer 0.
    auto n = v.get<long long>();
    if (n < 0 || n >= LayerMatrix::kLayers) return false;
    layer = int(n);
    return true;
}

}  // namespace

bool PhysicsSettings::Load(const std::string& path, PhysicsSettings& out, std::string& error) {
    std::string text, why;
    switch (ContentReader::Read(path, text, why)) {
        case FileRead::Result::Ok:
            break;
        case FileRead::Result::Missing:
            out = PhysicsSettings{};
            return true;  // no settings file: everything collides
        default:
            out = PhysicsSettings{};
            error = "physics settings " + path + ": cannot be read (" + why + ")";
            return false;
    }
    return Parse(text, path, out, error);
}

bool PhysicsSettings::Parse(const std::string& text, const std::string& path, PhysicsSettings& out,
                            std::string& error) {
    out = PhysicsSettings{};
    auto fail = [&](const std::string& why) {
        out = PhysicsSettings{};
        error = "physics settings " + path + ": " + why;
        return false;
    };
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object()) return fail("expected an object with \"gravity\" and \"ignore\"");

    PhysicsSettings s;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "gravity") {
            if (!v.is_array() || v.size() != 3)
                return fail("\"gravity\" must be an array of three numbers");
            for (const auto& c : v)  // each within a float's range
                if (!c.is_number() ||
                    !(std::abs(c.get<double>()) <= double(std::numeric_limits<float>::max())))
                    return fail("\"gravity\" must be an array of three numbers");
            s.gravity = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        } else if (key == "layers") {
            if (!v.is_object()) return fail("\"layers\" must be an object of name: layer");
            for (auto n = v.begin(); n != v.end(); ++n) {
                int layer = 0;
                if (n.key().empty()) return fail("\"layers\": a layer name must not be empty");
                if (!ReadLayer(n.value(), layer))
                    return fail("\"layers\".\"" + n.key() + "\" must be a layer 0..31");
                if (!s.names.Name(layer).empty())
                    return fail("\"layers\".\"" + n.key() + "\": layer " + std::to_string(layer) +
                                " is already named \"" + s.names.Name(layer) + "\"");
                s.names.Set(layer, n.key());
            }
        } else if (key == "ignore") {
            if (!v.is_array()) return fail("\"ignore\" must be an array of [layer, layer] pairs");
            for (size_t i = 0; i < v.size(); ++i) {
                const auto& pair = v[i];
                int a = 0, b = 0;
                if (!pair.is_array() || pair.size() != 2 || !ReadLayer(pair[0], a) ||
                    !ReadLayer(pair[1], b))
                    return fail("\"ignore\" entry " + std::to_string(i) +
                                " must be [a, b] with layers 0..31");
                s.layers.Set(a, b, false);
            }
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    out = s;
    return true;
}

}  // namespace engine
