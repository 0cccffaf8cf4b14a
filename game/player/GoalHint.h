// The new player's guide on the first levels: one short line under the level bar and an arrow
// beside the character pointing to the next useful place: the trees, the sell pad while gold
// is carried, the shop while an upgrade is affordable, the build pad when the stack is full or
// carries what the ship needs. Each hint fades out for good once the player has done that
// thing once (chopped, sold, bought, built); what was done is kept in the save, so a hint
// never returns.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Collider;
class RectTransform;
class Text;
}  // namespace engine

class GoalHint : public MB {
public:
    static void Register();  // its fields, for content

    enum class Goal { Chop = 0, Sell = 1, Buy = 2, Build = 3 };
    // What has been done once, as bits (1 << Goal); kept under this store entry.
    static constexpr const char* kDoneKey = "GoalHintsDone";
    static constexpr int kAllDone = 0b1111;

    // The facts the choice is made from.
    struct Situation {
        int done = 0;              // bits of the goals already done
        bool carriesGold = false;  // something to sell
        bool carriesBuildable = false;
        bool stackFull = false;
        bool upgradeAffordable = false;  // a shop card the coins pay for
    };
    // The hint to show, or none: the most pressing goal not yet done.
    static std::optional<Goal> Choose(const Situation& s);
    static const char* Line(Goal goal);  // "CHOP A TREE", ...

    engine::Ref<engine::Text> line;            // the short line
    engine::Ref<engine::RectTransform> arrow;  // points up at rotation 0
    int lastLevel = 3;                         // no hints after this level
    float fadeSeconds = 0.35f;
    float arrowDistance = 170;  // canvas units from the character's feet to the arrow
    float nearEnough = 2.5f;    // world units: closer than this the arrow hides

    void Awake() override;  // subscribes to the deeds
    void Start() override;  // reads what was done
    void LateUpdate() override;

    int done() const { return done_; }

private:
    void MarkDone(Goal goal);
    bool Target(Goal goal, Vector3& where);  // false when there is nothing to point at
    void PlaceArrow(Vector3 from, Vector3 to);
    bool UpgradeAffordable() const;

    int done_ = 0;
    float alpha_ = 0;
    std::optional<Goal> shown_;
    engine::Ref<engine::Collider> buildZone_;
};
