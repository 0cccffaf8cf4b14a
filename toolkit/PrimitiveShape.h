// PrimitiveShape: shows one procedural primitive chosen by its fields and rebuilds it every
// frame, so the shape can be tuned while the game runs.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "toolkit/Tf.h"
#include "toolkit/Types.h"

namespace engine {
class Mesh;
}

enum class PrimitiveShapeType { Box = 0, Cone = 1, Cylinder = 2, UvSphere = 3, IcoSphere = 4, Torus = 5 };

class PrimitiveShape : public engine::Component {
public:
    void Update() override {
        if (!mesh || rebuildEveryFrame) Build();
    }

    PrimitiveShapeType type = PrimitiveShapeType::Box;
    bool isVertexNormal = true;  // smooth normals; false gives flat faces
    Tf t;
    Vector3 boxSize{1, 1, 1};
    int cylinderVertices = 32;
    float cylinderRadius = 0.5f, cylinderDepth = 1;
    int coneVertices = 32;
    float coneRadius1 = 0.5f, coneRadius2 = 0, coneDepth = 1;
    int uvSphereSegments = 32, uvSphereRings = 16;
    float uvSphereRadius = 0.5f;
    int icoSphereSubdivisions = 2;
    float icoSphereRadius = 0.5f;
    int torusMajorSegments = 48, torusMinorSegments = 12;
    float torusMajorRadius = 0.5f, torusMinorRadius = 0.125f;
    // Off for scenery: built once, then left alone.
    bool rebuildEveryFrame = true;
    std::shared_ptr<engine::Mesh> mesh;  // none until first built

    // The mesh made from scratch from the fields (what Update does every frame).
    void Build();
    // Counts within Msh's limits, sizes and radii 0 or more.
    bool CheckFields(FieldProblem& problem) const override;
};
