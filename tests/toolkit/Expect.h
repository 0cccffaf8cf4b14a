// Near-equality checks for vectors and rotations shared by the toolkit tests.
#pragma once

#include <gtest/gtest.h>

#include "toolkit/Types.h"

inline void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The same rotation (q and -q included).
inline void ExpectSameRotation(Quaternion a, Quaternion b, float eps = 1e-4f) {
    float d = std::fabs(Quaternion::Dot(a, b));
    EXPECT_NEAR(d, 1.0f, eps);
}
