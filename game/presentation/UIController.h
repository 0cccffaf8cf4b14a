// The in-play warnings and counters that react to the event hub: the inventory-full text,
// blinking while the carried stack is full and items lie in reach, and the counter over the
// launch site of the items the ship still needs (hidden once it is finished).
#pragma once

#include <array>

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine
class IslandData;

struct BuildProgressMaterialUI {
    engine::Ref<engine::Transform> transform;  // the progress widget's object
    engine::Ref<engine::Text> textComp;        // its first text label
    engine::Ref<engine::Image> image;          // its first image (held, not used)
};

class UIController : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<engine::Text> InventoryFullText;
    BuildProgressMaterialUI woodMaterialUI;
    float t = 0;  // blink clock; 0 while the warning is hidden

    void Awake() override;  // subscribes to the hub

    void OnIslandSpawn(IslandData* island);
    void UpdateMaterailProgressText(std::array<int, 2> info);  // [delivered, required]
    void OnBuildFinished();
    void FlashTextInUpdate();
    void HideInventoryFull();
};
