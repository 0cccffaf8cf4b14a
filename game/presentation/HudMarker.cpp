#include "game/presentation/HudMarker.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/base/Character.h"
#include "game/presentation/HudMarkerOverlay.h"

void HudMarker::Start() { Singleton<HudMarkerOverlay>::Instance()->Add(this); }

Vector3 HudMarker::MarkedPoint() const { return tf()->position() + offset; }

void HudMarker::Register() {
    engine::TypeRegistry::Register<HudMarker>("HudMarker")
        .Field("text", &HudMarker::text)
        .Field("color", &HudMarker::color)
        .Field("pointerSize", &HudMarker::pointerSize)
        .Field("offset", &HudMarker::offset)
        .Field("character", &HudMarker::character);
}
