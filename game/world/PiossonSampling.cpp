#include "game/world/PiossonSampling.h"

#include <algorithm>
#include <cmath>

#include "toolkit/Rnd.h"

std::vector<Vector2> PiossonSampling::GeneratePoints(float radius, Vector2 sampleRegionSize,
                                                     int numSamplesBeforeRejection) {
    std::vector<Vector2> points;
    // A radius of 0 or below would never be rejected: no sane spacing, no points.
    if (!(radius > 0) || !(sampleRegionSize.x > 0) || !(sampleRegionSize.y > 0)) return points;
    const float cellSize = radius / 1.4142135f;
    const int cols = int(std::ceil(sampleRegionSize.x / cellSize));
    const int rows = int(std::ceil(sampleRegionSize.y / cellSize));
    std::vector<std::vector<int>> grid(size_t(cols), std::vector<int>(size_t(rows), 0));

    std::vector<Vector2> active{sampleRegionSize / 2.0f};
    constexpr float kTwoPi = 6.2831853f;
    while (!active.empty()) {
        const int j = Rnd::Rng(0, int(active.size()));
        const Vector2 c = active[size_t(j)];
        bool accepted = false;
        for (int i = 0; i < numSamplesBeforeRejection; ++i) {
            const float a = Rnd::Val() * kTwoPi;
            const float d = Rnd::Rng(radius, 2 * radius);
            const Vector2 candidate = c + Vector2(std::sin(a), std::cos(a)) * d;
            if (!IsValid(candidate, sampleRegionSize, cellSize, radius, points, grid)) continue;
            points.push_back(candidate);
            active.push_back(candidate);
            grid[size_t(candidate.x / cellSize)][size_t(candidate.y / cellSize)] = int(points.size());
            accepted = true;
            break;
        }
        if (!accepted) active.erase(active.begin() + j);
    }
    return points;
}

bool PiossonSampling::IsValid(Vector2 candidate, Vector2 sampleRegionSize, float cellSize, float radius,
                              const std::vector<Vector2>& points, const std::vector<std::vector<int>>& grid) {
    if (!(candidate.x >= 0 && candidate.x < sampleRegionSize.x && candidate.y >= 0 && candidate.y < sampleRegionSize.y))
        return false;
    const int cols = int(grid.size());
    const int rows = cols > 0 ? int(grid[0].size()) : 0;
    const int cx = int(candidate.x / cellSize);
    const int cy = int(candidate.y / cellSize);
    for (int x = std::max(0, cx - 2); x <= std::min(cx + 2, cols - 1); ++x) {
        for (int y = std::max(0, cy - 2); y <= std::min(cy + 2, rows - 1); ++y) {
            const int idx = grid[size_t(x)][size_t(y)] - 1;
            if (idx < 0 || idx >= int(points.size())) continue;
            if ((candidate - points[size_t(idx)]).sqrMagnitude() < radius * radius) return false;
        }
    }
    return true;
}
