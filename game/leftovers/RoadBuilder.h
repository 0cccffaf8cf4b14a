// Lays a road of grid segments into the scene at start: from the turn codes given, or found
// at random. The road is a strip through the segments' cells with low kerbs, and a dash on
// each segment shows the way it faces.
#pragma once

#include <memory>
#include <vector>

#include "game/base/MB.h"
#include "game/leftovers/RoadData.h"

namespace engine {
class Material;
}

class RoadBuilder : public MB {
public:
    static void Register();  // its fields, for content
    bool CheckFields(FieldProblem& problem) const override;

    std::vector<RoadDir> dirs;  // the road's codes; empty: a random road of n segments
    int n = 40;                 // random road: segments in all,
    int staF = 3;               // straight ones at the start
    int endF = 2;               // and at the end
    float cellSize = 1;         // world units per grid cell
    float width = 0.8f;         // of the strip, in cells
    std::shared_ptr<engine::Material> roadMaterial;  // none: the default material
    std::shared_ptr<engine::Material> dashMaterial;

    static constexpr int kMaxSegments = 2000;

    void Start() override;
    const std::vector<RoadData>& datas() const { return datas_; }  // the road laid at start

private:
    std::vector<RoadData> datas_;
};
