// The root of every island model: where the ship is mounted, the build-progress display, and
// the barriers that keep the character on the island until the ship is finished.
#pragma once

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Ship;

class IslandData : public MB {
public:
    engine::Transform* shipContainer = nullptr;
    engine::GameObject* woodMaterialProgress = nullptr;
    engine::Transform* barriers = nullptr;

    void Start() override;
    // Every active collider on the barriers and below them is switched off.
    void OpenBarriers();

    static void Register();  // its fields, for content
};
