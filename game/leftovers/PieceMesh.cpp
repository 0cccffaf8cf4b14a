#include "game/leftovers/PieceMesh.h"

#include <cmath>

#include "toolkit/M.h"

// Triangles wind so that cross(b - a, c - a) points out of the solid.
void PieceMesh::AddBox(Vector3 center, Vector3 size, Quaternion rotation) {
    const float x = size.x / 2, y = size.y / 2, z = size.z / 2;
    const Vector3 corners[24] = {
        {-x, -y, +z}, {-x, +y, +z}, {-x, +y, -z}, {-x, -y, -z},  // left
        {+x, -y, -z}, {+x, +y, -z}, {+x, +y, +z}, {+x, -y, +z},  // right
        {-x, -y, +z}, {-x, -y, -z}, {+x, -y, -z}, {+x, -y, +z},  // down
        {-x, +y, -z}, {-x, +y, +z}, {+x, +y, +z}, {+x, +y, -z},  // up
        {-x, -y, -z}, {-x, +y, -z}, {+x, +y, -z}, {+x, -y, -z},  // back
        {+x, -y, +z}, {+x, +y, +z}, {-x, +y, +z}, {-x, -y, +z},  // forward
    };
    const int first = int(vs.size());
    for (const Vector3& c : corners) vs.push_back(center + rotation * c);
    for (int face = 0; face < 6; ++face) {
        const int f = first + face * 4;
        ts.insert(ts.end(), {f, f + 1, f + 3, f + 3, f + 1, f + 2});
    }
}

void PieceMesh::AddPrism(Vector3 base, float radius, float height, int sides) {
    if (sides < 3) return;
    const Vector3 up{0, height, 0};
    const int bottomCentre = int(vs.size());
    vs.push_back(base);
    vs.push_back(base + up);
    const int ring = int(vs.size());
    for (int i = 0; i < sides; ++i) {
        // Half a step round, so a square or an octagon has its flat sides along the axes.
        const float a = (float(i) + 0.5f) * 2 * M::PI / float(sides);
        const Vector3 p = base + Vector3{std::cos(a) * radius, 0, std::sin(a) * radius};
        vs.push_back(p);
        vs.push_back(p + up);
    }
    for (int i = 0; i < sides; ++i) {
        const int b0 = ring + 2 * i, t0 = b0 + 1;
        const int b1 = ring + 2 * ((i + 1) % sides), t1 = b1 + 1;
        ts.insert(ts.end(), {bottomCentre, b0, b1});      // floor
        ts.insert(ts.end(), {bottomCentre + 1, t1, t0});  // top
        ts.insert(ts.end(), {b0, t0, b1, b1, t0, t1});    // side
    }
}
