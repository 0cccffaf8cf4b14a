#include "toolkit/Crv.h"

#include "toolkit/M.h"
#include "toolkit/V3.h"

Vector3 Crv::QuadraticCurve(Vector3 a, Vector3 b, Vector3 c, float t) {
    return V3::Lerp(V3::Lerp(a, b, t), V3::Lerp(b, c, t), t);
}

Vector3 Crv::CubicCurve(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float t) {
    return V3::Lerp(QuadraticCurve(a, b, c, t), QuadraticCurve(b, c, d, t), t);
}

// Passes through the middle points: t = 0 leaves 0.5 * 2 * p1 = p1, and t = 1 sums to p2. p0 and
// p3 only shape the bend.
Vector3 Crv::GetCatmullRomPosition(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    Vector3 a = 2 * p1;
    Vector3 b = p2 - p0;
    Vector3 c = 2 * p0 - 5 * p1 + 4 * p2 - p3;
    Vector3 d = -p0 + 3 * p1 - 3 * p2 + p3;
    return 0.5f * (a + b * t + c * (t * t) + d * (t * t * t));
}

std::vector<Vector3> Crv::CatmullRomSpline(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int smt,
                                           bool isStaIn, bool isEndIn) {
    std::vector<Vector3> out;
    if (isStaIn) out.push_back(p1);
    for (int i = 1; i < smt; ++i)
        out.push_back(GetCatmullRomPosition(p0, p1, p2, p3, float(i) / float(smt)));
    if (isEndIn) out.push_back(p2);
    return out;
}

std::vector<Vector3> Crv::CatmullRomSpline(std::span<const Vector3> pnts, int smt, float spc,
                                           bool isLoop) {
    std::vector<Vector3> out;
    int n = int(pnts.size());
    auto append = [&out](const std::vector<Vector3>& seg) {
        out.insert(out.end(), seg.begin(), seg.end());
    };
    if (!isLoop) {
        for (int i = 3; i < n; ++i)
            append(CatmullRomSpline(pnts[size_t(i - 3)], pnts[size_t(i - 2)], pnts[size_t(i - 1)],
                                    pnts[size_t(i)], smt, i == 3, true));
    } else {
        auto p = [&](int i) { return pnts[size_t(M::RepIdx(i, n))]; };
        for (int k = 0; k < n; ++k)
            append(CatmullRomSpline(p(k - 1), p(k), p(k + 1), p(k + 2), smt, false, true));
    }
    return spc > 0.01f ? PntsSameDisBetPnts(out, spc) : out;
}

float Crv::PntsDis(std::span<const Vector3> pnts) {
    float sum = 0;
    for (size_t i = 1; i < pnts.size(); ++i) sum += V3::Dis(pnts[i - 1], pnts[i]);
    return sum;
}

std::vector<Vector3> Crv::PntsSameDisBetPnts(std::span<const Vector3> pnts, float dis) {
    std::vector<Vector3> out;
    if (pnts.empty()) return out;
    out.push_back(pnts[0]);
    Vector3 c = pnts[0];
    if (dis > 0) {  // a step of nothing would never reach the next point
        for (size_t i = 1; i < pnts.size(); ++i) {
            Vector3 q = pnts[i];
            // Measures straight from the last point placed, even across corners. Points 0 and 10
            // with dis = 4 give 0, 4, 8, then 10.
            for (float d = V3::Dis(c, q); d > dis; d = V3::Dis(c, q)) {
                Vector3 next = c + (q - c) * (dis / d);
                if (next == c) break;  // a step below float resolution here: no progress possible
                c = next;
                out.push_back(c);
            }
        }
    }
    // The end is added regardless, so the last gap may be shorter and a single input point comes
    // out twice.
    out.push_back(pnts.back());
    return out;
}
