#include "toolkit/Dbg.h"

#include "engine/render/DebugDraw.h"
#include "toolkit/Col.h"
#include "toolkit/M.h"

namespace {

Color Ink(Color c) {
    Col::DefBlack(c);
    return c;
}

// A circle of kCircleSegments straight pieces; axes u and v span its plane.
void Circle(Vector3 pos, float r, Vector3 u, Vector3 v, Color col, float dur) {
    for (int i = 0; i < Dbg::kCircleSegments; ++i) {
        float a0 = 360.0f * float(i) / Dbg::kCircleSegments,
              a1 = 360.0f * float(i + 1) / Dbg::kCircleSegments;
        Vector3 p0 = pos + (u * M::Cos(a0) + v * M::Sin(a0)) * r;
        Vector3 p1 = pos + (u * M::Cos(a1) + v * M::Sin(a1)) * r;
        engine::DebugDraw::Line(p0, p1, col, dur);
    }
}

}  // namespace

void Dbg::Line(Vector3 a, Vector3 b, Color col, float dur) {
    engine::DebugDraw::Line(a, b, Ink(col), dur);
}

void Dbg::Ray(Vector3 a, Vector3 dir, Color col, float dur) { Line(a, a + dir, col, dur); }

void Dbg::Sphere(Vector3 pos, float r, Color col, float dur) {
    col = Ink(col);
    Circle(pos, r, {0, 1, 0}, {0, 0, 1}, col, dur);
    Circle(pos, r, {1, 0, 0}, {0, 1, 0}, col, dur);
    Circle(pos, r, {1, 0, 0}, {0, 0, 1}, col, dur);
}

void Dbg::Cylinder(Vector3 pos, float r, float h, Color col, float dur) {
    col = Ink(col);
    Vector3 half{0, h / 2, 0};
    Circle(pos + half, r, {1, 0, 0}, {0, 0, 1}, col, dur);
    Circle(pos - half, r, {1, 0, 0}, {0, 0, 1}, col, dur);
    for (int i = 0; i < kCircleSegments; ++i) {
        float a = 360.0f * float(i) / kCircleSegments;
        // The same angles and x/z axes as the two circles, so each upright meets their segment
        // ends.
        Vector3 rim = pos + Vector3{M::Cos(a), 0, M::Sin(a)} * r;
        engine::DebugDraw::Line(rim - half, rim + half, col, dur);
    }
}

void Dbg::Cube(Vector3 pos, Vector3 size, Color col, float dur) {
    col = Ink(col);
    Vector3 e = size * 0.5f;
    // Bits 0, 1 and 2 of i choose the positive side on x, y and z: corner 5 (binary 101) is +x,
    // -y, +z.
    auto corner = [&](int i) {
        return pos + Vector3{(i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z};
    };
    // Each edge joins two corners that differ in one bit.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) engine::DebugDraw::Line(corner(i), corner(i | bit), col, dur);
}

void Dbg::Curve(std::span<const Vector3> pnts, Color col, float dur, bool isShowPnt, float r,
                Color col2) {
    for (size_t i = 1; i < pnts.size(); ++i) Line(pnts[i - 1], pnts[i], col, dur);
    if (isShowPnt)
        for (Vector3 p : pnts) Sphere(p, r, col2, dur);
}
