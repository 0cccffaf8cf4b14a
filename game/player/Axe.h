// The axe in the character's hand: shows the model of the current axe level, opens and closes
// the hit window (its model's trigger collider) for each swing, and deals its damage to the
// destructible object above every "Destructible" collider the blade enters while open.
//
// Messages of the models' trigger colliders reach this component through a kinematic rigid
// body on its own object (the models have none of their own).
#pragma once

#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
class DestructibleObj;

class Axe : public MB {
public:
    static void Register();  // its fields, for content

    float Damage = 0;                                        // per hit: the tuning's Player_Damage
    std::vector<engine::Ref<engine::GameObject>> axeModels;  // one per tier, smallest first

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Init();  // Damage := Player_Damage
    // Hides every model but axeModels[index], which becomes the current one.
    void DeactivateAxeModelsExcept(int index);
    // The model index of an axe level; levels past the table keep the largest model.
    int ModelIndexOf(int axeLevel) const;
    static DestructibleObj* GetDestructObj(
        engine::GameObject* obj);  // on obj or its nearest ancestor
    void AttackStart();            // opens the hit window
    void AttackEnd();              // closes it

    engine::GameObject* currentModel() const { return currentAxeModel.get(); }

private:
    // The model of an axe level after a purchase; a newly shown model starts with its window
    // closed.
    void SwitchModel(int index);
    void CloseAllWindows();  // every model's hit window, shown or not
    void SetWindow(bool open);

    engine::Ref<engine::GameObject> currentAxeModel;
    std::map<int, int> axeLevelToIndexDict;
};
