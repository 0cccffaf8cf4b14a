// RotModel: a solid of revolution (a lathe model) built from a profile of (radius, height)
// points when UpdateMesh is called.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "toolkit/Tf.h"
#include "toolkit/Types.h"

namespace engine {
class Mesh;
}

class RotModel : public engine::Component {
public:
    static void Register();  // its fields, for content

    bool isFill = true;   // close the solid on its axis at both ends
    bool isDisUv = true;  // v follows the profile's length (else one step per band)
    int n = 8;            // sides around the axis
    std::vector<Vector2> points{{-0.5f, -0.5f}, {-0.5f, 0.5f}};
    Tf t{Vector3{0, 0, 0}, Quaternion::identity(), Vector3{1, 1, 1}};
    std::shared_ptr<engine::Mesh> mesh;  // none until built

    void UpdateMesh();
    bool CheckFields(FieldProblem& problem) const override;  // n within Msh's limit
};
