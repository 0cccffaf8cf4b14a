// The character's automatic swing: every frame a sphere ahead of the character looks for
// something destructible, and when one is in reach and no swing is running, one swing is
// played through the animator's layer 1 ("AttackStart", "Attacking", "AttackEnd"), the axe's
// hit window open while the layer reports "Attacking".
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/MB.h"

namespace engine {
class Animator;
}
class Axe;

class PlayerCutTrees : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<Axe> currentAxe;          // the axe among the character's children
    static inline float AttackSpeed = 1;  // the animator's "AttackSpeed", one for the game
    float cutRange = 2;                   // the test sphere's radius; its centre half of it ahead

    void Start() override;
    void Update() override;

    void SwingAxe();  // starts one swing routine
    // Whether something on the destructible layer is within the swing's reach now.
    bool TargetInReach() const;
    bool swinging() const { return !isRefreshed; }

private:
    engine::Routine Swing();

    engine::Ref<engine::Animator> animator;
    bool isRefreshed = true;
};
