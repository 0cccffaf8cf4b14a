#include "game/world/TerrainPopulator.h"

#include "engine/core/Assets.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/base/A.h"
#include "game/base/EventManager.h"
#include "game/base/Player.h"
#include "game/enums/Layers.h"
#include "game/world/Level.h"
#include "game/world/PiossonSampling.h"
#include "toolkit/Rnd.h"

using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::RaycastHit;

void TerrainPopulator::Start() {
    player = A::Player();
    propPfs = engine::Assets::LoadAll<GameObject>("Props");
    EventManager* hub = Singleton<EventManager>::Instance();
    hub->GotLevelDataEvent.AddListener(this, [this](Level* level) {
        if (level) SpawnObjs(level->treesToSpawn, level->treeSpawnRegion);
    });
    hub->GotLevelDataEvent.AddListener(this, [this](Level* level) {
        if (level) SpawnObjs(level->oresToSpawn, level->oreSpawnRegion);
    });
    SpawnObjs(propPfs, propNum, ModelUpAxis::Z);
    // The level's island is spawned by the game controller's start, after this one: when no
    // ground was there for the props yet, they follow the island.
    if (propsPlaced_ == 0)
        hub->OnIslandSpawn.AddListener(this, [this](IslandData*) {
            // Checked again for each island, so a later one adds no second set. The level loader
            // announces the island before its data, so these props come before trees and ores.
            if (propsPlaced_ == 0) SpawnObjs(propPfs, propNum, ModelUpAxis::Z);
        });
}

void TerrainPopulator::SpawnObjs(const std::vector<GameObject*>& objects, int SpawnNum,
                                 ModelUpAxis upAxis) {
    const std::vector<Vector2> points =
        PiossonSampling::GeneratePoints(minDistanceBetweenObjects * 3, spawnRegionSize, 30);
    const int n = std::min(SpawnNum, int(points.size()));
    if (n <= 0 || objects.empty()) return;
    for (int k = 0; k < n; ++k) {
        const Vector2 p = points[size_t(k)];
        const Vector3 origin = transform()->TransformPoint(
            {p.x - spawnRegionSize.x / 2, kRayHeight, p.y - spawnRegionSize.y / 2});
        RaycastHit hit;
        if (!Physics::Raycast(origin, Vector3::down(), hit, kRayLength, Layers::GroundMask))
            continue;
        GameObject* tpl = objects[size_t(Rnd::Rng(0, int(objects.size())))];
        const Vector3 m = hit.normal;
        const Quaternion look =
            upAxis == ModelUpAxis::Z
                ? Quaternion::LookRotation(m)
                : Quaternion::LookRotation(Vector3::Cross(tpl->transform()->right(), m), m);
        const Quaternion rot = Quaternion::AngleAxis(Rnd::Val() * 360, m) * look;
        if (engine::Instantiate(*tpl, hit.point, rot)) ++propsPlaced_;
    }
}

void TerrainPopulator::SpawnObjs(const std::vector<GameObject*>& objs,
                                 const SpawnRegion& spawnRegion) {
    const std::vector<Vector2> points = PiossonSampling::GeneratePoints(
        spawnRegion.minDistanceBetweenObjects, spawnRegion.spawnRegion, 30);
    const Vector3 o = spawnRegion.spawnOrigin;
    for (const Vector2 p : points) {
        const Vector3 origin =
            transform()->TransformPoint({p.x + o.x, o.y + kRayHeight, p.y + o.z});
        RaycastHit hit;
        if (!Physics::Raycast(origin, Vector3::down(), hit, kRayLength, Layers::GroundMask))
            continue;
        if (objs.empty()) return;
        const Vector3 u =
            Vector3::Angle(Vector3::up(), hit.normal) > kMaxLean ? Vector3::up() : hit.normal;
        GameObject* tpl = objs[size_t(Rnd::Rng(0, int(objs.size())))];
        if (player && (player->transform()->position() - hit.point).magnitude() <= kPlayerKeepOut)
            continue;
        const Quaternion look =
            Quaternion::LookRotation(Vector3::Cross(tpl->transform()->right(), u), u);
        const Quaternion rot = Quaternion::AngleAxis(Rnd::Val() * 360, u) * look;
        engine::Instantiate(*tpl, hit.point, rot);
    }
}

void TerrainPopulator::Register() {
    engine::TypeRegistry::RegisterEnum<ModelUpAxis>("ModelUpAxis",
                                                    {{"Z", ModelUpAxis::Z}, {"Y", ModelUpAxis::Y}});
    engine::TypeRegistry::Register<TerrainPopulator>("TerrainPopulator")
        .Field("MaxIter", &TerrainPopulator::MaxIter)
        .Field("spawnRegionSize", &TerrainPopulator::spawnRegionSize)
        .Field("minDistanceBetweenObjects", &TerrainPopulator::minDistanceBetweenObjects)
        .Field("propNum", &TerrainPopulator::propNum)
        .Field("treeRadius", &TerrainPopulator::treeRadius);
}
