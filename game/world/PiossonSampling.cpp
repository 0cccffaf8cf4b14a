#include "game/world/PiossonSampling.h"

#include <algorithm>
#include <cmath>

#include "toolkit/M.h"
#include "toolkit/Rnd.h"

namespace {

// The validity test of IsValid over a flat grid (cells by column, then row): the same cells and
// the same rule, without a pointer chase per column.
bool IsValidFlat(Vector2 c, Vector2 size, float cellSize, float radius,
                 const std::vector<Vector2>& points, const std::vector<int>& grid, int cols,
                 int rows) {
    if (!(c.x >= 0 && c.x < size.x && c.y >= 0 && c.y < size.y)) return false;
    const int cx = int(c.x / cellSize), cy = int(c.y / cellSize);
    // A cell is radius/sqrt(2) wide, so a point in the candidate's own cell is always too close:
    // most rejections end here, before any distance is measured.
    if (grid[size_t(cx) * size_t(rows) + size_t(cy)] != 0) return false;
    const float r2 = radius * radius;
    auto clash = [&](int x, int y) {
        const int idx = grid[size_t(x) * size_t(rows) + size_t(y)] - 1;
        return idx >= 0 && (c - points[size_t(idx)]).sqrMagnitude() < r2;
    };
    const int x0 = std::max(0, cx - 2), x1 = std::min(cx + 2, cols - 1);
    const int y0 = std::max(0, cy - 2), y1 = std::min(cy + 2, rows - 1);
    // The near ring first: a clash there is likelier, and the answer is the same either way.
    for (int x = std::max(x0, cx - 1); x <= std::min(x1, cx + 1); ++x)
        for (int y = std::max(y0, cy - 1); y <= std::min(y1, cy + 1); ++y)
            if (clash(x, y)) return false;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if ((x < cx - 1 || x > cx + 1 || y < cy - 1 || y > cy + 1) && clash(x, y)) return false;
    return true;
}

}  // namespace

std::vector<Vector2> PiossonSampling::GeneratePoints(float radius, Vector2 sampleRegionSize,
                                                     int numSamplesBeforeRejection) {
    std::vector<Vector2> points;
    // A radius of 0 or below would never be rejected: no sane spacing, no points.
    if (!(radius > 0) || !(sampleRegionSize.x > 0) || !(sampleRegionSize.y > 0)) return points;
    const float cellSize = radius / M::Sqrt2;
    const int cols = int(std::ceil(sampleRegionSize.x / cellSize));
    const int rows = int(std::ceil(sampleRegionSize.y / cellSize));
    std::vector<int> grid(size_t(cols) * size_t(rows), 0);

    std::vector<Vector2> active{sampleRegionSize / 2.0f};
    while (!active.empty()) {
        const int j = Rnd::Rng(0, int(active.size()));
        const Vector2 c = active[size_t(j)];
        bool accepted = false;
        for (int i = 0; i < numSamplesBeforeRejection; ++i) {
            const float a = Rnd::Val() * (2 * M::PI);
            const float d = Rnd::Rng(radius, 2 * radius);
            const Vector2 candidate = c + Vector2(std::sin(a), std::cos(a)) * d;
            if (!IsValidFlat(candidate, sampleRegionSize, cellSize, radius, points, grid, cols,
                             rows))
                continue;
            points.push_back(candidate);
            active.push_back(candidate);
            grid[size_t(candidate.x / cellSize) * size_t(rows) + size_t(candidate.y / cellSize)] =
                int(points.size());
            accepted = true;
            break;
        }
        if (!accepted) active.erase(active.begin() + j);
    }
    return points;
}

bool PiossonSampling::IsValid(Vector2 candidate, Vector2 sampleRegionSize, float cellSize,
                              float radius, const std::vector<Vector2>& points,
                              const std::vector<std::vector<int>>& grid) {
    if (!(candidate.x >= 0 && candidate.x < sampleRegionSize.x && candidate.y >= 0 &&
          candidate.y < sampleRegionSize.y))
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
