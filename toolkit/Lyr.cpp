/*
 * Converts between layer numbers, bit masks and names, with name lookups going through one shared
 * table.
 */
#include "toolkit/Lyr.h"

#include <bit>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// The world is asked on each call, so its table takes over as soon as one exists. The file is
// loaded at most once, and a failed load is logged once.
const engine::LayerNames& Names() {
    if (engine::PhysicsWorld* w = engine::PhysicsWorld::instance()) return w->layerNames();
    static const engine::LayerNames fromFile = [] {
        engine::PhysicsSettings s;
        std::string error;
        if (!engine::PhysicsSettings::Load(engine::PhysicsWorld::DefaultSettingsPath(), s, error))
            engine::Log::Error(error);
        return s.names;
    }();
    return fromFile;
}

}  // namespace

int Lyr::LayerLm(int layer) {
    // The second modulo brings negatives into 0..31: -1 becomes 31.
    int l = ((layer % 32) + 32) % 32;
    return int(1u << l);
}

std::string Lyr::LayerName(int layer) { return Names().Name(layer); }

int Lyr::NameLayer(std::string_view name) { return Names().Layer(name); }

int Lyr::NameLm(std::string_view name) {
    int layer = NameLayer(name);
    // Without this test, -1 would wrap to layer 31 and give a valid-looking mask.
    return layer < 0 ? 0 : LayerLm(layer);
}

int Lyr::LmLayer(int layerMask) {
    auto bits = unsigned(layerMask);
    // 12 (binary 1100) gives 2. Zero is handled apart because countr_zero would return 32.
    return bits == 0 ? -1 : std::countr_zero(bits);
}

std::string Lyr::LmName(int layerMask) { return LayerName(LmLayer(layerMask)); }
