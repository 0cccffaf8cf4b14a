// A hand picture that travels for ever around a closed smooth path through control points
// given in the component's local space (on the start screen: "drag like this").
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/base/MB.h"
#include "toolkit/Types.h"

namespace engine {
class Transform;
}

class TutorialHand : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<engine::Transform> handTf;
    std::vector<Vector3> points;  // at least two
    int smooth = 10;              // points per segment
    float spacing = 10;           // path step, local units
    float speed = 1;              // local units per second
    std::vector<Vector3> lis;     // the sampled path, built at start
    float dis = 0;                // distance travelled

    void Start() override;
    void Update() override;
    Vector3 PathPoint(float distance) const;  // local point on the path at that distance
};
