// Vertex and triangle lists that the demo builders fill with boxes and prisms and hand to one
// mesh, so a whole road or map is drawn by a few objects instead of one per piece.
#pragma once

#include <vector>

#include "toolkit/Types.h"

struct PieceMesh {
    std::vector<Vector3> vs;
    std::vector<int> ts;

    // A box of `size` centred on `center`, turned by `rotation`.
    void AddBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::identity());
    // An upright prism of `sides` sides around a vertical axis, its base at `base`.
    void AddPrism(Vector3 base, float radius, float height, int sides);
    bool empty() const { return ts.empty(); }
};
