// The ground of an island, built when the island is created: a wobbly disc of gentle hills that
// slopes down to a sand beach and under the water. Grass and sand are two sub-meshes (the
// renderer's first and second materials); the same triangles are the ground's mesh collider,
// so downward rays find it in the frame the island appears.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "toolkit/Types.h"

namespace engine {
class Mesh;
}

class IslandGround : public engine::Component {
public:
    float radius = 13;          // to the waterline
    float beachWidth = 2.5f;    // sand between the grass and the water
    float height = 0.6f;        // of the meadow above the water
    float hillHeight = 0.45f;   // largest rise of a hill above the meadow
    float hillSize = 5;         // rough width of a hill
    float shoreWobble = 0.12f;  // how far the coast strays from a circle, as a share of radius
    float seaDepth = 0.8f;      // of the sea floor at the edge of the mesh
    // The shape's finer lines.
    float shoreHeight = 0.08f;             // of the ground at the waterline
    Vector2 shoreLobes{3, 5};              // bulges of the coast's two waves round the island
    Vector2 shoreLobeWeights{0.6f, 0.4f};  // their shares of shoreWobble
    int hillOctaves = 3;                   // layers of hills, each finer than the last
    float hillOctaveStep = 0.6f;           // frequency added per layer, as a share of the first
    float hillStretch = 0.8f;              // hills are this much wider along z than along x
    float slopeBlend = 2;        // width over which hills fade into flat spots and the beach
    float seaSlope = 0.15f;      // share of radius over which the sea floor falls to seaDepth
    float beachRing = 0.5f;      // the beach's middle ring, as a share from grass to shore
    float seaRing = 1.15f;       // the mesh's outer edge, as a share of the shore's radius
    float sandLine = 0.3f;       // triangles lower than this are sand
    float sandLineShare = 0.6f;  // or lower than this share of height, on a low island
    int sectors = 40;
    int rings = 9;
    int seed = 1;
    // Places kept level for pads and the launch site: (x, z, radius) in the island's space.
    std::vector<Vector3> flatSpots;

    void Awake() override;
    bool CheckFields(FieldProblem& problem) const override;  // counts and sizes a ground can have
    void Build();  // the mesh from the fields, into the filter and the collider

    // Height of the ground at (x, z) of the island's space, as the mesh approximates it.
    float HeightAt(float x, float z) const;

    std::shared_ptr<engine::Mesh> mesh;

    static void Register();  // its fields, for content

private:
    float ShoreRadius(float angle) const;
};
