// PrimitiveShape: shows one procedural primitive chosen by its fields. The mesh is built when
// the component is created (Awake), so colliders and ray casts of that same frame meet it;
// fields changed by code right after creation are taken at Start, and with rebuildEveryFrame
// every later change is taken the frame it is made, so the shape can be tuned while the game
// runs. Unchanged fields build nothing: the mesh keeps its version and what is built from it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "toolkit/Tf.h"
#include "toolkit/Types.h"

namespace engine {
class Mesh;
}

enum class PrimitiveShapeType {
    Box = 0,
    Cone = 1,
    Cylinder = 2,
    UvSphere = 3,
    IcoSphere = 4,
    Torus = 5
};

class PrimitiveShape : public engine::Component {
public:
    static void Register();  // its fields, for content

    void Awake() override { Build(); }
    void Start() override { BuildIfChanged(); }
    void Update() override {
        if (rebuildEveryFrame) BuildIfChanged();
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
    bool rebuildEveryFrame =
        true;  // false: scenery, sharing one mesh with every shape of the same fields
    std::shared_ptr<engine::Mesh> mesh;  // built at Awake

    // The mesh made from scratch from the fields.
    void Build();
    // Build() when a field differs from the last build.
    void BuildIfChanged();

    // Counts within Msh's limits, sizes and radii 0 or more.
    bool CheckFields(FieldProblem& problem) const override;

private:
    std::vector<float> Fingerprint() const;  // every field the mesh is made from
    void Fill(engine::Mesh& m) const;        // the shape the fields give, into m
    bool sharesMesh_ = false;                // the mesh is shared with same-field shapes
    std::vector<float> built_;
};
