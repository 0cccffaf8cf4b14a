#include "game/world/IslandData.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/base/EventManager.h"

void IslandData::Start() {
    Singleton<EventManager>::Instance()->OnBuildFinished.AddListener(
        this, [this](Ship*) { OpenBarriers(); });
}

void IslandData::OpenBarriers() {
    if (!barriers) return;
    // The barrier objects themselves stay in place and active; only their colliders change.
    for (engine::Collider* c : barriers->gameObject()->GetComponentsInChildren<engine::Collider>())
        if (c->enabled()) c->setEnabled(false);
}

void IslandData::Register() {
    engine::TypeRegistry::Register<IslandData>("IslandData")
        .Field("shipContainer", &IslandData::shipContainer)
        .Field("woodMaterialProgress", &IslandData::woodMaterialProgress)
        .Field("barriers", &IslandData::barriers);
}
