// A's road operations (declared in game/base/A.h): roads of unit segments from turn codes, and
// random roads found by a depth-first search that backs out of every step that runs into the
// road already laid.
#include <array>

#include "engine/math/Matrix4x4.h"
#include "game/base/A.h"
#include "game/leftovers/RoadData.h"
#include "toolkit/M.h"

namespace {

constexpr Vector3Int kUp{0, 1, 0};

Vector3 ToFloat(Vector3Int v) { return Vector3(v); }

// Whether a would-be segment at cell p carrying code d runs into the existing segment e. A
// ramp reaches one cell above (ascending) or below (descending) its own.
bool Collides(Vector3Int p, RoadDir d, const RoadData& e) {
    if (e.pos == p) return true;
    if (RoadIsAscending(d))
        return e.pos == p + kUp || (e.pos == p + 2 * kUp && RoadIsDescending(e.dir));
    if (RoadIsLevel(d))
        return (e.pos == p + kUp && RoadIsDescending(e.dir)) ||
               (e.pos == p - kUp && RoadIsAscending(e.dir));
    return e.pos == p - kUp || (e.pos == p - 2 * kUp && RoadIsAscending(e.dir));
}

}  // namespace

Vector3Int A::RoadCurPos(RoadDir prvDir, Vector3Int prvPrvPos, Vector3Int prvPos) {
    // The frame keeps the vertical part of the last step, so a straight code after a ramp
    // goes on climbing or falling.
    const Quaternion heading = Quaternion::LookRotation(ToFloat(prvPos - prvPrvPos), Vector3::up());
    const Matrix4x4 m = Matrix4x4::TRS(ToFloat(prvPos), heading, Vector3::one());
    const Vector3 p = m.MultiplyPoint3x4(ToFloat(RoadDirOffset(prvDir)));
    return {M::RoundInt(p.x), M::RoundInt(p.y), M::RoundInt(p.z)};
}

Quaternion A::RoadCurRot(Vector3Int prvPos, Vector3Int curPos) {
    return Quaternion::LookRotation(ToFloat(curPos - prvPos), Vector3::up());
}

Vector3Int A::RoadDatasPos(const std::vector<RoadData>& datas, int i) {
    return i < 0 ? Vector3Int{0, 0, i} : datas.at(size_t(i)).pos;
}

std::vector<RoadData> A::RoadDirs2Datas(const std::vector<RoadDir>& dirs) {
    std::vector<RoadData> datas;
    datas.reserve(dirs.size());
    for (int i = 0; i < int(dirs.size()); ++i) {
        const RoadDir prvDir = i == 0 ? RoadDir::F : datas[size_t(i - 1)].dir;
        const Vector3Int prvPrvPos = RoadDatasPos(datas, i - 2);
        const Vector3Int prvPos = RoadDatasPos(datas, i - 1);
        const Vector3Int pos = RoadCurPos(prvDir, prvPrvPos, prvPos);
        datas.push_back({dirs[size_t(i)], pos, RoadCurRot(prvPos, pos)});
    }
    return datas;
}

void A::RoadAddDatas(RoadDir prvDir, Vector3Int prvPrvPos, Vector3Int prvPos,
                     const std::vector<RoadDir>& dirs, std::vector<RoadData>& datas,
                     RoadDir& curDir, Vector3Int& outPrvPos, Vector3Int& curPos) {
    if (dirs.empty()) return;
    RoadDir dir = prvDir;
    Vector3Int before = prvPrvPos, last = prvPos;
    for (RoadDir d : dirs) {
        const Vector3Int pos = RoadCurPos(dir, before, last);
        datas.push_back({d, pos, RoadCurRot(last, pos)});
        before = last;
        last = pos;
        dir = d;
    }
    curDir = dir;
    outPrvPos = before;
    curPos = last;
}

bool A::RoadIsOverlap(RoadDir prvDir, Vector3Int prvPrvPos, Vector3Int prvPos,
                      const std::vector<RoadDir>& dirs, const std::vector<RoadData>& datas) {
    if (dirs.empty()) return false;
    // Cell k follows cell k - 1, which carries dirs[k - 1]; cell 0 follows the given one.
    std::vector<Vector3Int> cells;
    cells.reserve(dirs.size());
    cells.push_back(RoadCurPos(prvDir, prvPrvPos, prvPos));
    for (size_t k = 1; k < dirs.size(); ++k) {
        const Vector3Int before = k == 1 ? prvPos : cells[k - 2];
        cells.push_back(RoadCurPos(dirs[k - 1], before, cells[k - 1]));
    }
    for (const RoadData& e : datas)
        for (size_t k = 0; k < cells.size(); ++k)
            if (Collides(cells[k], dirs[k], e)) return true;
    return false;
}

void A::RoadCreateData(RoadDir prvDir, RoadDir curDir, Vector3Int prvPrvPos, Vector3Int prvPos,
                       int iLen, int len, std::vector<RoadData>& datas, bool& isDone, int* budget) {
    if (isDone) return;
    if (iLen >= len) {
        isDone = true;
        return;
    }
    if (budget) {
        if (*budget <= 0) return;
        --*budget;
    }
    const Vector3Int curPos = RoadCurPos(prvDir, prvPrvPos, prvPos);
    // The segment, and two straight ones after it, must fit: a road is never steered into a
    // spot it cannot leave.
    if (RoadIsOverlap(prvDir, prvPrvPos, prvPos, {curDir, RoadDir::F, RoadDir::F}, datas)) return;
    datas.push_back({curDir, curPos, RoadCurRot(prvPos, curPos)});
    std::array<RoadDir, 9> next{RoadDir::LD, RoadDir::FD, RoadDir::RD, RoadDir::L, RoadDir::F,
                                RoadDir::R,  RoadDir::LU, RoadDir::FU, RoadDir::RU};
    Shuffle(next);
    for (RoadDir d : next) {
        RoadCreateData(curDir, d, prvPos, curPos, iLen + 1, len, datas, isDone, budget);
        if (isDone) break;  // the rest would return at once
    }
    if (!isDone) datas.pop_back();  // a dead end
}

std::vector<RoadData> A::RoadCreateDatas(int n, int staF, int endF) {
    std::vector<RoadData> datas;
    for (int s = 0; s < staF; ++s) {
        const int c = int(datas.size());
        const Vector3Int prvPos = RoadDatasPos(datas, c - 1);
        const Vector3Int pos = RoadCurPos(RoadDir::F, RoadDatasPos(datas, c - 2), prvPos);
        datas.push_back({RoadDir::F, pos, RoadCurRot(prvPos, pos)});
    }
    const int c = int(datas.size());
    bool isDone = false;
    int budget = kRoadSearchSteps;
    RoadCreateData(RoadDir::F, RoadDir::F, RoadDatasPos(datas, c - 2), RoadDatasPos(datas, c - 1),
                   0, n - std::max(staF, 0) - std::max(endF, 0), datas, isDone, &budget);
    for (int e = 0; e < endF; ++e) {
        // Continues from the last two segments; a road shorter than that continues from the
        // virtual start, as the first segment does.
        const int count = int(datas.size());
        const RoadDir prvDir = count > 0 ? datas.back().dir : RoadDir::F;
        const Vector3Int prvPos = RoadDatasPos(datas, count - 1);
        const Vector3Int pos = RoadCurPos(prvDir, RoadDatasPos(datas, count - 2), prvPos);
        datas.push_back({RoadDir::F, pos, RoadCurRot(prvPos, pos)});
    }
    return datas;
}
