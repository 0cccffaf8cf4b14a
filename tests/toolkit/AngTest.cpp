/*
 * Pins down the Ang helpers with small tables of angles in degrees and the results expected for
 * them. Nothing here needs an engine runtime, and the tests share no state. Expected values are
 * plain numbers, not angles modulo a turn: some helpers answer 370 or -165, so normalising their
 * results would fail here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Expect.h"
#include "toolkit/Ang.h"

TEST(Ang, LookForwardGivesHeadingsOrMathematicalAngles) {
    struct Case {
        Vector3 b;
        float yaw, real;
    };
    // The flag picks the convention: true gives a heading clockwise from +y, false an angle
    // counter-clockwise from +x. The two add up to 90 modulo 360, as in 315 + 135 = 450.
    for (Case c : std::vector<Case>{{{1, 0, 0}, 90, 0},
                                    {{0, 1, 0}, 0, 90},
                                    {{-1, 0, 0}, 270, 180},
                                    {{0, -1, 0}, 180, 270},
                                    {{1, 1, 0}, 45, 45},
                                    {{-1, 1, 0}, 315, 135}}) {
        Vector3 a{0, 0, 0};
        EXPECT_NEAR(Ang::LookForward(a, c.b, true), c.yaw, 1e-3f) << c.b.x << "," << c.b.y;
        EXPECT_NEAR(Ang::LookForward(a, c.b, false), c.real, 1e-3f) << c.b.x << "," << c.b.y;
        // The same drag seen from somewhere else on the screen.
        Vector3 from{120, -40, 0};
        EXPECT_NEAR(Ang::LookForward(from, from + c.b * 30), c.yaw, 1e-3f);
    }
}

TEST(Ang, LookDownUsesTheGround) {
    EXPECT_NEAR(Ang::LookDown({0, 0, 0}, {0, 5, 1}, true), 0, 1e-3f);  // +z forward, y ignored
    EXPECT_NEAR(Ang::LookDown({0, 0, 0}, {1, 0, 0}, true), 90, 1e-3f);
    // With false the angle runs from +x towards +z, which puts -z at three quarters of a turn.
    EXPECT_NEAR(Ang::LookDown({0, 0, 0}, {0, 0, -1}, false), 270, 1e-3f);
}

TEST(Ang, DisIsTheShortestSignedDifference) {
    struct Case {
        float a, b, want;
    };
    // Results lie in (-180, 180], so a half turn reads +180 in both directions. From 0 to 540 one
    // turn is taken off; from 0 to -190 one is added, giving 170.
    for (Case c : std::vector<Case>{{350, 10, 20},
                                    {10, 350, -20},
                                    {0, 180, 180},
                                    {180, 0, 180},
                                    {0, 540, 180},
                                    {0, -190, 170},
                                    {720, 0, 0},
                                    {-30, 30, 60}}) {
        EXPECT_FLOAT_EQ(Ang::Dis(c.a, c.b), c.want) << c.a << " -> " << c.b;
    }
}

TEST(Ang, IsNearDependsOnTheDirection) {
    struct Case {
        float a, b;
        bool cw, want;
    };
    for (Case c :
         std::vector<Case>{{10, 20, true, true},
                           {10, 20, false, false},  // downwards from 10 to 20 is 350 degrees
                           {20, 10, false, true},
                           {20, 10, true, false},
                           {350, 10, true, true},
                           {10, 350, true, false}}) {
        EXPECT_EQ(Ang::IsNear(c.a, c.b, c.cw), c.want) << c.a << " " << c.b << " " << c.cw;
    }
    // Rep shifts its first angle by whole turns to the asked side of the second: 20 - 360 = -340
    // lies below 10.
    EXPECT_FLOAT_EQ(Ang::Rep(20, 10, false), -340);
    EXPECT_FLOAT_EQ(Ang::Rep(5, 10, true), 365);
}

TEST(Ang, MoveAndLerpTakeTheShortArc) {
    EXPECT_FLOAT_EQ(Ang::Move(350, 10, 5), 355);
    // On arrival Move returns the target as it was passed, 10 and not 370, while Lerp below stays
    // unwrapped.
    EXPECT_FLOAT_EQ(Ang::Move(350, 10, 30), 10);
    EXPECT_FLOAT_EQ(Ang::Move(10, 350, 5), 5);
    EXPECT_FLOAT_EQ(Ang::Lerp(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Ang::Lerp(350, 10, 2), 370);            // t clamped
    EXPECT_FLOAT_EQ(Ang::Lerp(10, 20, 0.5f, false), -165);  // the long way down
    EXPECT_FLOAT_EQ(Ang::Move(10, 20, 30, false), -20);
}

TEST(Ang, IsBetMeansInsideTheShorterArc) {
    struct Case {
        float f, a, b;
        bool want;
    };
    for (Case c : std::vector<Case>{{15, 10, 20, true},
                                    {25, 10, 20, false},
                                    {5, 10, 20, false},
                                    {5, 350, 20, true},
                                    {180, 350, 20, false}}) {
        EXPECT_EQ(Ang::IsBet(c.f, c.a, c.b), c.want) << c.f << " " << c.a << " " << c.b;
    }
    EXPECT_TRUE(Ang::IsBet(15, 10, 20, true));
    EXPECT_TRUE(Ang::IsBet(15, 10, 20, false));
    // False does not select the long way round from 10 to 20, which would contain 100.
    EXPECT_FALSE(Ang::IsBet(100, 10, 20, true));
    EXPECT_FALSE(Ang::IsBet(100, 10, 20, false));
    EXPECT_TRUE(Ang::IsBet(375, 10, 20, true));
}

TEST(Ang, ClampKeepsTheShortArc) {
    EXPECT_FLOAT_EQ(Ang::Clamp(30, 10, 20), 20);
    EXPECT_FLOAT_EQ(Ang::Clamp(15, 10, 20), 15);
    EXPECT_FLOAT_EQ(Ang::Clamp(5, 350, 20), 365);  // 5 read as one turn past 350
    // 100 is outside the arc, and its upper end comes back as 380, in the turn that began at 350.
    EXPECT_FLOAT_EQ(Ang::Clamp(100, 350, 20), 380);
    EXPECT_FLOAT_EQ(Ang::Clamp(15, 20, 10), 15);  // bounds in either order
}

TEST(Ang, GroundPointFromRadiusAndAngle) {
    ExpectNear(Ang::V3(2, 0), {2, 0, 0});
    ExpectNear(Ang::V3(2, 90), {0, 0, 2});
    ExpectNear(Ang::V3(1, 180), {-1, 0, 0});
}
