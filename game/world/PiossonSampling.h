// Poisson-disc points: spots in a rectangle no two of which are closer than a radius, so that
// scattered trees, ores and props never overlap. A grid of cells radius/sqrt(2) wide holds at
// most one point each, so a validity test looks at 5 x 5 cells instead of every point.
#pragma once

#include <vector>

#include "toolkit/Types.h"

struct PiossonSampling {
    PiossonSampling() = delete;

    // Points in [0, size.x) x [0, size.y), grown outwards from the region's centre (which is a
    // seed, never a point itself); each active point is tried k times before it retires.
    static std::vector<Vector2> GeneratePoints(float radius, Vector2 sampleRegionSize,
                                               int numSamplesBeforeRejection = 30);

    // grid[x][y]: 0 for an empty cell, else 1 + the index in points of the point in it.
    static bool IsValid(Vector2 candidate, Vector2 sampleRegionSize, float cellSize, float radius,
                        const std::vector<Vector2>& points,
                        const std::vector<std::vector<int>>& grid);
};
