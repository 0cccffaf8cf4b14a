#include "toolkit/Hpm.h"

#include <cmath>
#include <limits>

#include "engine/physics/Physics.h"
#include "toolkit/M.h"
#include "toolkit/Q.h"
#include "toolkit/V3.h"

float Hpm::g() { return engine::Physics::gravity().y; }

Vector3 Hpm::Pnt(Vector3 a, Vector3 v0, float time) {
    return a + v0 * time + V3::u * (g() * time * time / 2);
}

std::vector<Vector3> Hpm::Pnts(Vector3 a, Vector3 v0, float time, int n) {
    std::vector<Vector3> out{a};
    // i runs to n, so the last point lies at time itself; n <= 0 returns just a.
    for (int i = 1; i <= n; ++i) out.push_back(Pnt(a, v0, float(i) * time / float(n)));
    return out;
}

float Hpm::V0H(Vector3 v0) { return v0.y * v0.y / (-2 * g()); }

float Hpm::V0Ang(Vector3 v0) {
    // Measured from the horizontal part, so a throw straight up reads 90.
    return M::Atan2(v0.y, Vector3{v0.x, 0, v0.z}.magnitude());
}

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const Vector3 kNoVelocity{kNaN, kNaN, kNaN};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Vector3 Hpm::H(Vector3 a, Vector3 b, float h, float& time, float& ang) {
    float gy = g();
    float t1 = std::sqrt(-2 * h / gy);
    float t2 = std::sqrt(2 * (b.y - a.y - h) / gy);
    time = t1 + t2;
    float vy = std::sqrt(-2 * gy * h);
    float s = gy < 0 ? 1.0f : -1.0f;  // minus the sign of g, with sign(0) = +1
    Vector3 v{(b.x - a.x) / time, vy * s, (b.z - a.z) / time};
    // A target above the apex, a negative apex or a flight of no time (h = 0 at the start's
    // height) has no such throw: every output is NaN rather than a part-infinite velocity.
    if (!(time > 0) || !std::isfinite(time) || !Finite(v)) {
        time = ang = kNaN;
        return kNoVelocity;
    }
    ang = V0Ang(v);
    return v;
}

Vector3 Hpm::H(Vector3 a, Vector3 b, float h) {
    float time, ang;
    return H(a, b, h, time, ang);
}

Vector3 Hpm::Ang(Vector3 a, Vector3 b, float ang, float& time, float& h) {
    float gy = g();
    Vector3 flat{b.x - a.x, 0, b.z - a.z};  // the heading only: the start's height must not tilt it
    float d = flat.magnitude();
    float k = M::Tan(ang);
    float c = std::sqrt(gy * d * d / (2 * (b.y - a.y - d * k)));
    // The horizontal speed is constant, so the throw is over b after d / c seconds, whether it
    // is still rising then or thrown downwards. No horizontal distance (b straight above or
    // below) or no real speed means no throw at this angle reaches b.
    time = d / c;
    if (!(d > 0) || !(c > 0) || !std::isfinite(c) || !std::isfinite(time)) {
        time = h = kNaN;
        return kNoVelocity;
    }
    Vector3 v = Q::LookRot(flat) * Vector3{0, k * c, c};
    h = V0H(v);
    return v;
}

Vector3 Hpm::Ang(Vector3 a, Vector3 b, float ang) {
    float time, h;
    return Ang(a, b, ang, time, h);
}
