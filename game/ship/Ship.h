// The level's ship, created complete on its island's cradle with every part hidden. It keeps
// the missing parts in build order, hands them out as items arrive, saves the progress after
// each part and announces the finish; in the water it tells when it first touches a water
// volume and when its hull lies wholly inside one.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/MB.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

class Ship : public MB {
public:
    static constexpr const char* kFinishEffectPath = "FX/ShipFinishedBuildingParticle";
    static constexpr float kSplashDelaySeconds =
        0.5f;  // from the first water contact to the splash

    std::vector<engine::Transform*> allParts;  // still hidden, in build order (front = next)
    int allPartCount = 0;                      // missing when the ship started
    int ItemToPartRatio = 1;                   // parts each delivered item builds
    engine::Rigidbody* rb = nullptr;           // the ship's own; kinematic until the launch
    engine::Transform* playerSeat = nullptr;   // where the character jumps to
    engine::Transform* depthMasktf = nullptr;  // shown once the ship is finished; may be empty

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    // Walks a section or group of the template and appends its parts in their build order.
    void AddPartsToAllParts(engine::Transform* partsParent);
    // The next n parts (fewer when fewer are left), still hidden; empty once none is left.
    // Raises OnBuildFinished when this takes the last one.
    std::vector<engine::Transform*> PopCurrentNPart(int n);
    // [items built, items needed] for the progress display.
    std::array<int, 2> BuildPayload() const;

    static void Register();  // its fields, for content

private:
    void OnFinished();
    engine::Routine Splash();

    engine::Ref<engine::Animator>
        sailAnim;                // first animator among the children; off until boarding
    int restoredParts_ = 0;      // shown at start from the saved progress
    bool finishAtPlay_ = false;  // saved whole: the finish is raised once the play starts
};
