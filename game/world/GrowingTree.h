// A tree of nested growth stages that is cut down one stage at a time and grows back by
// itself. Each hit knocks one branch off the stage shown; once the hit points fall below that
// stage's threshold it breaks away with a burst of splinters and a batch of wood, its other
// branches fall, and the next smaller stage sinks onto the ground. Every 5 to 10 seconds the
// tree grows one stage back towards its full size. Cutting the smallest stage removes the tree.
//
// Expected hierarchy: this component on the root; the root's first child is the top stage;
// each stage's first child that is not a branch is the next smaller stage, its other children
// are branches (TreeBranch). Every stage and branch has a collider and a mesh renderer, which
// are switched to show or hide it. None of the pieces, bands, leaf colours or wobble of the
// trees it derives from take part.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "game/world/TreeBehavior.h"

class TreeBranch;

class GrowingTree : public TreeBehavior {
public:
    static void Register();  // its fields, for content

    // A stage and the hit points below which it is cut.
    struct TreePartHP {
        TreePartHP() = default;
        TreePartHP(engine::Ref<engine::Transform> treePart, int hpThershold)
            : treePart(std::move(treePart)), hpThershold(hpThershold) {}

        engine::Ref<engine::Transform> treePart;
        int hpThershold = 0;
    };

    int MaxHp = 100;  // a fully grown tree's
    std::vector<TreePartHP> treePartThresholds;
    std::unordered_map<const engine::Transform*, int> treePartHealthDict;  // the same, by stage
    float GrowthTime = 5;  // seconds to the next growth step; redrawn by the growth routine
    int dropCount = 10;    // wood items a cut stage drops
    bool isSprout = false;
    engine::Ref<engine::Transform> Sprout;  // the stage a sprouting tree starts from

    float currentHp = 0;
    engine::Ref<engine::Transform> currentTreePart;  // the stage shown
    Vector3 groundPos;                               // where the shown stage's pivot rests

    void Awake() override;
    void Start() override;
    void TakeDamage(float damage) override;
    void ItemDrop(int Amount, Item* item) override;  // the batch at one point over the stage

    // Stages missing, listed twice, out of order or above MaxHp, and a sprout that is no
    // listed stage below the top one, named by field.
    bool CheckFields(FieldProblem& problem) const override;

private:
    void Grow();
    void DropToNextPart();
    engine::Routine SpawnAnim();
    engine::Routine WaitAndGrow();
    // Moves the root so that the shown stage's pivot comes to rest on groundPos; after a cut
    // the stage can be hit again once it has arrived.
    engine::Routine SettleOnGround(bool enableColliderAtEnd);
    static void SetVisible(engine::GameObject* go, bool isVisible);

    int Threshold(const engine::Transform* stage) const;
    bool felled_ = false;  // destroyed this frame: later hits in it change nothing
};
