// Dbg: debug drawing through the renderer's debug lines: lines, rays, wire spheres,
// cylinders, boxes and polylines, for one frame (dur 0) or dur seconds of game time. The
// all-zero colour draws black.
#pragma once

#include <span>

#include "toolkit/Types.h"

struct Dbg {
    static void Line(Vector3 a, Vector3 b, Color col = Color::white(), float dur = 0);
    static void Ray(Vector3 a, Vector3 dir, Color col = Color::white(), float dur = 0);
    // Three circles of 10 segments, in the y/z, x/y and x/z planes.
    static void Sphere(Vector3 pos, float r, Color col = Color::white(), float dur = 0);
    // Circles in the x/z plane at pos +- h/2 and an upright line at each segment's start.
    static void Cylinder(Vector3 pos, float r, float h, Color col = Color::white(), float dur = 0);
    static void Cube(Vector3 pos, Vector3 size, Color col = Color::white(),
                     float dur = 0);  // axis-aligned
    // Lines between consecutive points; with isShowPnt a sphere of radius r in col2 at each.
    static void Curve(std::span<const Vector3> pnts, Color col = Color::white(), float dur = 0,
                      bool isShowPnt = false, float r = 0.1f, Color col2 = Color::white());

    static constexpr int kCircleSegments = 10;
};
