// Roads of unit grid segments: the next cell from a turn code (also on ramps), roads from
// codes and ones continued, the collision rules of ramps, a road that would run into itself,
// the random search's dead ends and its budget, and random roads checked cell by cell.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/GameTypes.h"
#include "game/base/A.h"
#include "game/leftovers/RoadData.h"
#include "toolkit/Rnd.h"

namespace {

using D = RoadDir;

std::string Str(Vector3Int v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

std::vector<Vector3Int> Cells(const std::vector<RoadData>& datas) {
    std::vector<Vector3Int> out;
    for (const RoadData& d : datas) out.push_back(d.pos);
    return out;
}

void ExpectFacing(const RoadData& d, Vector3 forward, const std::string& what) {
    const Vector3 f = d.rot * Vector3::forward();
    EXPECT_NEAR(f.x, forward.x, 1e-5f) << what;
    EXPECT_NEAR(f.y, forward.y, 1e-5f) << what;
    EXPECT_NEAR(f.z, forward.z, 1e-5f) << what;
}

TEST(RoadSegments, TheNextCellFollowsTheCodeInTheFrameOfTheLastStep) {
    struct Case {
        const char* what;
        D dir;
        Vector3Int prvPrv, prv, want;
    } cases[] = {
        {"left while heading +z", D::L, {0, 0, 0}, {0, 0, 1}, {-1, 0, 1}},
        {"right while heading -x turns to +z", D::R, {0, 0, 1}, {-1, 0, 1}, {-1, 0, 2}},
        {"right while heading -z", D::R, {0, 0, 1}, {0, 0, 0}, {-1, 0, 0}},
        {"straight up a ramp", D::FU, {0, 0, -2}, {0, 0, -1}, {0, 1, 0}},
        {"down on the right", D::RD, {0, 0, -2}, {0, 0, -1}, {1, -1, -1}},
        {"straight after climbing keeps climbing", D::F, {0, 0, 0}, {0, 1, 1}, {0, 2, 2}},
        {"straight after falling keeps falling", D::F, {0, 0, 0}, {0, -1, 1}, {0, -2, 2}},
        {"left after climbing stays level: the frame's right axis is flat",
         D::L,
         {0, 0, 0},
         {0, 1, 1},
         {-1, 1, 1}},
        {"a climb on a climb goes straight up", D::FU, {0, 0, 0}, {0, 1, 1}, {0, 2, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(A::RoadCurPos(c.dir, c.prvPrv, c.prv)), Str(c.want)) << c.what;
}

TEST(RoadSegments, ARoadFromCodesStartsAtTheOriginFacingForward) {
    const std::vector<RoadData> road = A::RoadDirs2Datas({D::F, D::F, D::R});
    ASSERT_EQ(road.size(), 3u);
    const Vector3Int want[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
    for (size_t i = 0; i < road.size(); ++i) {
        EXPECT_EQ(Str(road[i].pos), Str(want[i])) << i;
        ExpectFacing(road[i], {0, 0, 1}, "segment " + std::to_string(i));
    }
    EXPECT_EQ(road[2].dir, D::R);
    EXPECT_EQ(Str(A::RoadCurPos(road[2].dir, road[1].pos, road[2].pos)), "(1, 0, 2)")
        << "a fourth segment";

    // Continued by two more codes, the road turns right and then follows the new heading.
    std::vector<RoadData> more = road;
    D curDir = D::LD;
    Vector3Int prvPos{9, 9, 9}, curPos{9, 9, 9};
    A::RoadAddDatas(road[2].dir, road[1].pos, road[2].pos, {D::F, D::L}, more, curDir, prvPos,
                    curPos);
    ASSERT_EQ(more.size(), 5u);
    EXPECT_EQ(Str(more[3].pos), "(1, 0, 2)");
    ExpectFacing(more[3], {1, 0, 0}, "the turned segment faces +x");
    EXPECT_EQ(Str(more[4].pos), "(2, 0, 2)") << "straight on along +x";
    EXPECT_EQ(more[4].dir, D::L);
    EXPECT_EQ(curDir, D::L);
    EXPECT_EQ(Str(prvPos), "(1, 0, 2)");
    EXPECT_EQ(Str(curPos), "(2, 0, 2)");

    // Nothing to add: nothing added and the out values untouched.
    A::RoadAddDatas(D::F, {0, 0, 0}, {0, 0, 1}, {}, more, curDir, prvPos, curPos);
    EXPECT_EQ(more.size(), 5u);
    EXPECT_EQ(curDir, D::L);
    EXPECT_EQ(Str(curPos), "(2, 0, 2)");

    EXPECT_TRUE(A::RoadDirs2Datas({}).empty());
    EXPECT_EQ(Str(A::RoadDatasPos(road, -2)), "(0, 0, -2)") << "the virtual cells before the start";
    EXPECT_EQ(Str(A::RoadDatasPos(road, 1)), "(0, 0, 1)");
}

TEST(RoadSegments, TurnCodesThatCloseALoopRunIntoTheRoad) {
    // Four right turns: a square whose next cell is the first one again.
    const std::vector<RoadData> square = A::RoadDirs2Datas({D::R, D::R, D::R, D::R});
    const std::vector<Vector3Int> want{{0, 0, 0}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1}};
    ASSERT_EQ(Cells(square).size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(Str(square[i].pos), Str(want[i])) << i;
    EXPECT_TRUE(A::RoadIsOverlap(square[3].dir, square[2].pos, square[3].pos, {D::F}, square))
        << "the fifth segment lands on the first";

    // Three turns: the fourth cell is free, but a right turn there runs into the start.
    const std::vector<RoadData> three(square.begin(), square.begin() + 3);
    EXPECT_FALSE(A::RoadIsOverlap(three[2].dir, three[1].pos, three[2].pos, {D::F}, three));
    EXPECT_FALSE(A::RoadIsOverlap(three[2].dir, three[1].pos, three[2].pos, {D::L, D::F}, three))
        << "turning away";
    EXPECT_TRUE(A::RoadIsOverlap(three[2].dir, three[1].pos, three[2].pos, {D::R, D::F}, three))
        << "the look-ahead finds the loop one cell on";
    EXPECT_FALSE(A::RoadIsOverlap(three[2].dir, three[1].pos, three[2].pos, {}, three))
        << "nothing to add";
}

// One existing segment near cell (0, 0, 0), where the would-be segment goes (it follows the
// virtual start with F): whether the two collide.
TEST(RoadSegments, RampsReachOneCellAboveOrBelowTheirOwn) {
    struct Case {
        const char* what;
        D wouldBe;
        Vector3Int existing;
        D existingDir;
        bool overlap;
    } cases[] = {
        {"the same cell", D::F, {0, 0, 0}, D::F, true},
        {"the cell beside", D::F, {1, 0, 0}, D::F, false},
        {"level under a descending segment", D::F, {0, 1, 0}, D::FD, true},
        {"level under a level segment", D::F, {0, 1, 0}, D::F, false},
        {"level over an ascending segment", D::L, {0, -1, 0}, D::RU, true},
        {"level over a level segment", D::R, {0, -1, 0}, D::R, false},
        {"ascending under anything", D::FU, {0, 1, 0}, D::F, true},
        {"ascending two under a descending segment", D::LU, {0, 2, 0}, D::LD, true},
        {"ascending two under a level segment", D::FU, {0, 2, 0}, D::F, false},
        {"ascending over an ascending segment", D::FU, {0, -1, 0}, D::FU, false},
        {"descending over anything", D::FD, {0, -1, 0}, D::F, true},
        {"descending two over an ascending segment", D::RD, {0, -2, 0}, D::FU, true},
        {"descending two over a level segment", D::FD, {0, -2, 0}, D::L, false},
        {"descending under a descending segment", D::FD, {0, 1, 0}, D::FD, false},
    };
    for (const Case& c : cases) {
        const std::vector<RoadData> road{{c.existingDir, c.existing, Quaternion::identity()}};
        EXPECT_EQ(A::RoadIsOverlap(D::F, {0, 0, -2}, {0, 0, -1}, {c.wouldBe}, road), c.overlap)
            << c.what;
    }
}

// Heading +z into (0, 0, 0) with room for it and two straight cells, but every one of the nine
// codes at the next cell (0, 0, 1) is blocked within its look-ahead.
std::vector<RoadData> DeadEndWalls() {
    const Vector3Int blocked[] = {{-1, -1, 1}, {0, -1, 2}, {1, -1, 1}, {-1, 0, 1}, {0, 0, 3},
                                  {1, 0, 1},   {-1, 1, 1}, {0, 1, 2},  {1, 1, 1}};
    std::vector<RoadData> walls;
    for (Vector3Int c : blocked) walls.push_back({D::F, c, Quaternion::identity()});
    return walls;
}

TEST(RoadSegments, TheSearchBacksOutOfADeadEnd) {
    Rnd::Seed(3);
    const std::vector<RoadData> walls = DeadEndWalls();
    {
        std::vector<RoadData> datas = walls;
        bool isDone = false;
        A::RoadCreateData(D::F, D::F, {0, 0, -2}, {0, 0, -1}, 0, 2, datas, isDone);
        EXPECT_FALSE(isDone);
        EXPECT_EQ(datas.size(), walls.size())
            << "the segment laid before the dead end is taken back";
    }
    {
        std::vector<RoadData> datas = walls;
        bool isDone = false;
        A::RoadCreateData(D::F, D::F, {0, 0, -2}, {0, 0, -1}, 0, 1, datas, isDone);
        EXPECT_TRUE(isDone) << "one segment fits";
        ASSERT_EQ(datas.size(), walls.size() + 1);
        EXPECT_EQ(Str(datas.back().pos), "(0, 0, 0)");
    }
    {
        std::vector<RoadData> datas = walls;
        bool isDone = true;
        A::RoadCreateData(D::F, D::F, {0, 0, -2}, {0, 0, -1}, 0, 1, datas, isDone);
        EXPECT_EQ(datas.size(), walls.size()) << "a finished search adds nothing";
    }
}

TEST(RoadSegments, ASpentBudgetEndsTheSearchWithNoRoad) {
    Rnd::Seed(4);
    struct Case {
        int budget;
        bool done;
    } cases[] = {{0, false}, {5, false}, {1000, true}};
    for (const Case& c : cases) {
        std::vector<RoadData> datas;
        bool isDone = false;
        int budget = c.budget;
        A::RoadCreateData(D::F, D::F, {0, 0, -2}, {0, 0, -1}, 0, 20, datas, isDone, &budget);
        EXPECT_EQ(isDone, c.done) << "budget " << c.budget;
        EXPECT_EQ(datas.size(), c.done ? 20u : 0u) << "budget " << c.budget;
        EXPECT_GE(budget, 0);
    }
}

// Random roads are laid cell after cell by their own codes, the start and the middle never
// share a cell, and only the codes the search chose are not straight.
TEST(RoadSegments, ARandomRoadNeverRunsIntoItself) {
    struct Case {
        int n, staF, endF;
        std::uint64_t seed;
    } cases[] = {{10, 2, 2, 1}, {10, 2, 2, 2},  {10, 2, 2, 77},
                 {60, 3, 2, 5}, {120, 2, 2, 9}, {4, 2, 2, 6}};
    for (const Case& c : cases) {
        Rnd::Seed(c.seed);
        const std::string what = "n " + std::to_string(c.n) + ", seed " + std::to_string(c.seed);
        const std::vector<RoadData> road = A::RoadCreateDatas(c.n, c.staF, c.endF);
        ASSERT_EQ(int(road.size()), c.n) << what;
        for (int i = 0; i < c.n; ++i) {
            const RoadDir prvDir = i == 0 ? D::F : road[size_t(i - 1)].dir;
            const Vector3Int prv = A::RoadDatasPos(road, i - 1);
            EXPECT_EQ(Str(road[size_t(i)].pos),
                      Str(A::RoadCurPos(prvDir, A::RoadDatasPos(road, i - 2), prv)))
                << what << ", segment " << i;
            ExpectFacing(road[size_t(i)], Vector3(road[size_t(i)].pos - prv).normalized(), what);
        }
        for (int i = 0; i < c.staF; ++i)
            EXPECT_EQ(road[size_t(i)].dir, D::F) << what << ", opening " << i;
        if (c.n > c.staF + c.endF) {
            EXPECT_EQ(road[size_t(c.staF)].dir, D::F) << what << ": the first middle one";
        }
        for (int i = c.n - c.endF; i < c.n; ++i)
            EXPECT_EQ(road[size_t(i)].dir, D::F) << what << ", closing " << i;
        std::set<std::tuple<int, int, int>> seen;
        for (int i = 0; i < c.n - c.endF; ++i) {
            const Vector3Int p = road[size_t(i)].pos;
            EXPECT_TRUE(seen.insert({p.x, p.y, p.z}).second)
                << what << ": segment " << i << " at " << Str(p);
        }
    }
}

TEST(RoadSegments, ShortRoadsAndTheirClosingSegments) {
    Rnd::Seed(8);
    // No middle part: the closing segments follow the opening ones.
    const std::vector<RoadData> plain = A::RoadCreateDatas(3, 2, 1);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(Str(plain[2].pos), "(0, 0, 2)");
    // Too short to have two segments before the closing ones: they go on from the virtual start.
    const std::vector<RoadData> closingOnly = A::RoadCreateDatas(0, 0, 2);
    ASSERT_EQ(closingOnly.size(), 2u);
    EXPECT_EQ(Str(closingOnly[0].pos), "(0, 0, 0)");
    EXPECT_EQ(Str(closingOnly[1].pos), "(0, 0, 1)");
    EXPECT_TRUE(A::RoadCreateDatas(0, 0, 0).empty());
}

// Each element in turn is swapped with one drawn from the whole list.
TEST(RoadSegments, ShuffleSwapsEachElementWithOneDrawnFromTheWholeList) {
    Rnd::Seed(21);
    std::vector<int> shuffled{0, 1, 2, 3, 4, 5, 6, 7};
    A::Shuffle(shuffled);
    Rnd::Seed(21);
    std::vector<int> replay{0, 1, 2, 3, 4, 5, 6, 7};
    for (size_t i = 0; i < replay.size(); ++i)
        std::swap(replay[i], replay[size_t(Rnd::Idx(int(replay.size())))]);
    EXPECT_EQ(shuffled, replay);
    EXPECT_NE(shuffled, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    std::vector<int> empty;
    A::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(RoadSegments, TheCodesAreListedInDeclarationOrder) {
    RegisterGameTypes();
    EXPECT_EQ(A::EnumStrArr<RoadDir>(),
              (std::vector<std::string>{"LD", "FD", "RD", "L", "F", "R", "LU", "FU", "RU"}));
    EXPECT_EQ(A::EnumArr<RoadDir>().back(), D::RU);
}

}  // namespace
