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

// (sin, cos) at 2*pi*i/kTurnSteps, i = 0 .. kTurnSteps. The entry nearest to an angle is off by
// at most pi/kTurnSteps radians, which moves a candidate by at most 2 * radius * 1.6e-3: the quick
// test's margin is larger.
constexpr int kTurnSteps = 2048;
struct TurnTable {
    Vector2 sinCos[kTurnSteps + 1];
};
const TurnTable& Turn() {
    static const TurnTable table = [] {
        TurnTable t;
        for (int i = 0; i <= kTurnSteps; ++i) {
            const double a = 2 * 3.14159265358979323846 * i / kTurnSteps;
            t.sinCos[i] = Vector2(float(std::sin(a)), float(std::cos(a)));
        }
        return t;
    }();
    return table;
}

// Whether one of the 3 x 4 cells from xs/ys (three columns, stride apart) holds a point nearer
// than sqrt(inner2) to (qx, qy). Written lane by lane over whole columns of four so that the
// compiler makes each column one vector operation, with no branch.
bool NearAPoint(const float* xs, const float* ys, size_t stride, float qx, float qy, float inner2) {
    auto d2 = [&](size_t i) {
        const float dx = xs[i] - qx, dy = ys[i] - qy;
        return dx * dx + dy * dy;
    };
    float nearest[4];
    for (size_t lane = 0; lane < 4; ++lane)
        nearest[lane] = std::min(std::min(d2(lane), d2(stride + lane)), d2(2 * stride + lane));
    int near = 0;
    for (float d : nearest) near += d < inner2;
    return near != 0;
}

// Far enough from any candidate that it never clashes, near enough that squares stay finite.
constexpr float kNoPoint = -1e6f;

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

    // Most candidates land near a point or outside the region. A quick test turns those away
    // first, from an estimate of the candidate (sine and cosine from a table) against the points
    // of the 3 x 3 cells around it, but only when the estimate lies nearer a point than
    // radius - margin or farther outside than margin: the margin exceeds the estimate's error, so
    // the exact test would turn it away too. The rest (about one candidate per accepted point)
    // take the exact sine, cosine and test, so the draws and the points stay what they were.
    // The quick test reads the points' coordinates from cells with a border of empty ones,
    // stored by column, and a few cells of slack for the fourth lane of the last column.
    const int stride = rows + 2;
    std::vector<float> nearX(size_t(cols + 2) * size_t(stride) + 4, kNoPoint);
    std::vector<float> nearY(nearX.size(), kNoPoint);
    const float margin =
        radius * 4e-3f + 1e-5f * (std::max(sampleRegionSize.x, sampleRegionSize.y) + 4 * radius);
    const float inner = radius - margin;
    const float inner2 = inner > 0 ? inner * inner : -1.0f;
    const float invCell = 1.0f / cellSize;
    const TurnTable& turn = Turn();

    std::vector<Vector2> active{sampleRegionSize / 2.0f};
    while (!active.empty()) {
        const int j = Rnd::Rng(0, int(active.size()));
        const Vector2 c = active[size_t(j)];
        bool accepted = false;
        for (int i = 0; i < numSamplesBeforeRejection; ++i) {
            const float v = Rnd::Val();
            const float a = v * (2 * M::PI);
            const float d = Rnd::Rng(radius, 2 * radius);

            const Vector2 turned = turn.sinCos[int(v * kTurnSteps + 0.5f)];
            const float qx = c.x + turned.x * d, qy = c.y + turned.y * d;
            if (qx < -margin || qx > sampleRegionSize.x + margin || qy < -margin ||
                qy > sampleRegionSize.y + margin)
                continue;
            const int qcx = std::clamp(int(qx * invCell), 0, cols - 1);
            const int qcy = std::clamp(int(qy * invCell), 0, rows - 1);
            // Cell (qcx - 1, qcy - 1) sits at (qcx, qcy) in the bordered layout.
            const size_t base = size_t(qcx) * size_t(stride) + size_t(qcy);
            if (NearAPoint(nearX.data() + base, nearY.data() + base, size_t(stride), qx, qy,
                           inner2))
                continue;

            const Vector2 candidate = c + Vector2(std::sin(a), std::cos(a)) * d;
            if (!IsValidFlat(candidate, sampleRegionSize, cellSize, radius, points, grid, cols,
                             rows))
                continue;
            points.push_back(candidate);
            active.push_back(candidate);
            const size_t gx = size_t(candidate.x / cellSize), gy = size_t(candidate.y / cellSize);
            grid[gx * size_t(rows) + gy] = int(points.size());
            nearX[(gx + 1) * size_t(stride) + gy + 1] = candidate.x;
            nearY[(gx + 1) * size_t(stride) + gy + 1] = candidate.y;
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
