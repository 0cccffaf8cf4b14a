#include "game/leftovers/ForwardHouseSpawner.h"

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "toolkit/Rnd.h"

void ForwardHouseSpawner::Awake() {
    buildings.clear();
    for (engine::GameObject* building :
         engine::Assets::LoadAll<engine::GameObject>(kBuildingsFolder)) {
        // A template without depth would line the road forever.
        if (Size(*building).z < kMinDepth) {
            engine::Log::Error("ForwardHouseSpawner: building template '" +
                               engine::Assets::PathOf(building).value_or(building->name()) +
                               "' needs a BoxCollider on its root at least " +
                               std::to_string(kMinDepth) + " deep; it is left out");
            continue;
        }
        buildings.emplace_back(building);
    }
}

void ForwardHouseSpawner::Start() {
    if (buildings.empty()) {
        engine::Log::Error("ForwardHouseSpawner: there are no building templates in resources/" +
                           std::string(kBuildingsFolder));
        return;
    }
    Line(leftLen, -1);
    Line(rightLen, +1);
}

void ForwardHouseSpawner::Line(float& len, float side) {
    const Quaternion facing = side < 0 ? Quaternion::identity() : Quaternion::Euler(0, 180, 0);
    while (len < kRowLength) {
        const engine::Ref<engine::GameObject> building = Rnd::List(buildings);
        if (!building) return;  // the asset cache was dropped under us
        const Vector3 size = Size(*building);
        const Vector3 at{side * (size.x / 2 + roadWidth / 2), 0, startZ + len + size.z / 2};
        engine::Instantiate(*building, at, facing, tf());
        len += size.z;
    }
}

Vector3 ForwardHouseSpawner::Size(const engine::GameObject& building) {
    const auto* box = building.GetComponent<engine::BoxCollider>();
    if (!box) return Vector3::zero();
    const Vector3 s = box->size(), scale = building.transform()->lossyScale();
    return {s.x * scale.x, s.y * scale.y, s.z * scale.z};
}

void ForwardHouseSpawner::Register() {
    engine::TypeRegistry::Register<ForwardHouseSpawner>("ForwardHouseSpawner")
        .Field("roadWidth", &ForwardHouseSpawner::roadWidth)
        .Field("leftLen", &ForwardHouseSpawner::leftLen)
        .Field("rightLen", &ForwardHouseSpawner::rightLen)
        .Field("startZ", &ForwardHouseSpawner::startZ);
}
