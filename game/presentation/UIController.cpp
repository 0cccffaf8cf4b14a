#include "game/presentation/UIController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/EventManager.h"
#include "game/world/IslandData.h"
#include "toolkit/M.h"

void UIController::Awake() {
    EventManager* hub = Singleton<EventManager>::Instance();
    hub->OnIslandSpawn.AddListener(this, [this](IslandData* island) { OnIslandSpawn(island); });
    hub->OnBuild.AddListener(this,
                             [this](std::array<int, 2> info) { UpdateMaterailProgressText(info); });
    hub->OnBuildFinished.AddListener(this, [this](Ship*) { OnBuildFinished(); });
    hub->OnInventoryFull.AddListener(this, [this] {
        if (InventoryFullText) InventoryFullText->gameObject()->SetActive(true);
        FlashTextInUpdate();
    });
    hub->OnInventroyNotFull.AddListener(this, [this] { HideInventoryFull(); });
}

void UIController::FlashTextInUpdate() {
    // The clock gains two units a second and PingPong folds it into 0..1, so one fade in and out
    // takes a second. It advances only when the event is raised, so a smooth blink needs the event
    // every frame.
    t += 2 * DT();
    if (InventoryFullText) InventoryFullText->color = Color(1, 1, 1, M::PingPong(t, 1));
}

void UIController::HideInventoryFull() {
    if (InventoryFullText) InventoryFullText->gameObject()->SetActive(false);
    t = 0;  // the next warning starts transparent
}

void UIController::OnIslandSpawn(IslandData* island) {
    engine::GameObject* widget = island ? island->woodMaterialProgress : nullptr;
    // An island without a widget leaves the previous references in place.
    if (!widget) return;
    woodMaterialUI.transform = widget->transform();
    woodMaterialUI.textComp = widget->GetComponentInChildren<engine::Text>(true);
    woodMaterialUI.image = widget->GetComponentInChildren<engine::Image>(true);
}

void UIController::UpdateMaterailProgressText(std::array<int, 2> info) {
    // The label counts down: 3 delivered of 10 required shows 7.
    if (woodMaterialUI.textComp) woodMaterialUI.textComp->text = std::to_string(info[1] - info[0]);
}

void UIController::OnBuildFinished() {
    if (woodMaterialUI.transform) woodMaterialUI.transform->gameObject()->SetActive(false);
}

void UIController::Register() {
    engine::TypeRegistry::Register<UIController>("UIController")
        .Field("InventoryFullText", &UIController::InventoryFullText)
        .Field("t", &UIController::t);
}
