#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/ui/SpriteTexture.h"
#include "game/Boot.h"
#include "game/GameTypes.h"
#include "game/base/A.h"
#include "game/world/TerrainPopulator.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "toolkit/PrimitiveShape.h"
#include "toolkit/RotType.h"
#include "toolkit/extensions/Subject.h"

using engine::GameObject;

namespace {

// Serves both as a list element with a scene position and as a registered type with one field. No
// test reads the value of speed; only the field's name and address matter.
class Probe : public engine::Component {
public:
    float speed = 2;
};

// Not a component, so the field lookup is also tried on a plain struct.
struct Record {
    int n = 0;
};

GameObject* At(const char* name, Vector3 p) {
    GameObject* g = GameObject::Create(name);
    g->transform()->setPosition(p);
    return g;
}

}  // namespace

TEST(SearchSort, NearestIndexOverNumbers) {
    EXPECT_EQ(A::GetNearIdx(std::vector<int>{5, 1, 9}, 2), 1);
    EXPECT_EQ(A::GetNearIdx(std::vector<int>{3, 1}, 2), 0) << "equally near: the first wins";
    EXPECT_EQ(A::GetNearIdx(std::vector<float>{0.5f, -0.2f}, 0.0f), 1);
    EXPECT_EQ(A::GetNearIdx(std::vector<int>{}, 2), -1);
    EXPECT_EQ(A::GetNearIdx(std::vector<std::string>{"a", "b"}, std::string("a")), -1)
        << "no distance for text";
    EXPECT_EQ(A::GetNearIdx(std::vector<Vector2Int>{{5, 5}, {1, 2}}, Vector2Int{0, 0}), 1);
    EXPECT_EQ(A::GetNearIdx(std::vector<Vector4>{{0, 0, 0, 3}, {0, 0, 2, 0}}, Vector4{}), 1)
        << "all four components count";
    EXPECT_EQ(A::GetNearIdx(std::vector<Vector3Int>{{0, 9, 0}, {1, 1, 1}}, Vector3Int{}), 1);
}

TEST(SearchSort, IntegerDistancesStayExactAboveTwoToThe24) {
    constexpr int big = 1 << 24;  // from here on a float cannot hold every integer
    EXPECT_EQ(A::GetNearIdx(std::vector<int>{big, big + 1}, big + 1), 1);
    EXPECT_EQ(A::GetNearIdx(std::vector<int>{-big - 3, big + 3}, big + 2), 1);
    EXPECT_EQ(A::GetNearIdx(std::vector<int>{INT_MIN, INT_MAX}, INT_MAX - 1), 1)
        << "no overflow at the ends";
    EXPECT_EQ(
        A::GetNearIdx(std::vector<Vector2Int>{{big, 0}, {big + 1, 0}}, Vector2Int{big + 1, 0}), 1);
    EXPECT_EQ(A::GetNearIdx(std::vector<Vector3Int>{{0, 0, big}, {0, 0, big + 1}},
                            Vector3Int{0, 0, big + 1}),
              1);
}

TEST(SearchSort, DisSortOrdersNearestFirst) {
    std::vector<Vector3> v{{0, 0, 5}, {0, 0, 1}, {0, 0, 3}};
    auto sorted = A::DisSort(v, Vector3{});
    ASSERT_TRUE(sorted);
    EXPECT_EQ(*sorted, (std::vector<Vector3>{{0, 0, 1}, {0, 0, 3}, {0, 0, 5}}));
    EXPECT_EQ(v[0], (Vector3{0, 0, 5})) << "the input stays as it was";
    // No result at all, not an empty list, so the result must be tested before it is dereferenced.
    EXPECT_FALSE(A::DisSort(std::vector<Vector3>{}, Vector3{}));
    EXPECT_FALSE(A::DisSort(std::vector<std::string>{"x"}, std::string("y")));
}

TEST(SearchSort, DisSortKeepsEveryElementAtEqualDistances) {
    // The order among equals is not fixed, but nothing may be lost or doubled.
    std::vector<int> v;
    for (int i = 0; i < 40; ++i) v.push_back((i * 7) % 11 - 5);
    auto sorted = A::DisSort(v, 0);
    ASSERT_TRUE(sorted);
    for (size_t i = 1; i < sorted->size(); ++i)
        EXPECT_LE(std::abs((*sorted)[i - 1]), std::abs((*sorted)[i]));
    auto a = v, b = *sorted;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

TEST(SearchSort, SceneObjectsByWorldPosition) {
    engine::Runtime runtime;
    GameObject* far = At("far", {10, 0, 0});
    GameObject* near = At("near", {1, 0, 0});
    GameObject* mid = At("mid", {0, 0, 4});
    Probe* pFar = far->AddComponent<Probe>();
    Probe* pNear = near->AddComponent<Probe>();
    Probe* pMid = mid->AddComponent<Probe>();

    std::vector<GameObject*> gos{far, near, mid};
    EXPECT_EQ(A::GetNearIdx(gos, At("me", {0, 0, 0})), 1);
    EXPECT_EQ(A::GetPosNearIdx(gos, {0, 0, 5}), 2);
    std::vector<engine::Transform*> tfs{far->transform(), near->transform(), mid->transform()};
    EXPECT_EQ(A::GetPosNearIdx(tfs, {9, 0, 0}), 0);
    std::vector<Probe*> probes{pFar, pNear, pMid};
    EXPECT_EQ(A::GetNearIdx(probes, pMid), 2) << "every component type uses the component entry";
    auto sorted = A::DisSort(probes, pNear);
    ASSERT_TRUE(sorted);
    EXPECT_EQ(*sorted, (std::vector<Probe*>{pNear, pMid, pFar}));
    EXPECT_EQ(A::GetPosNearIdx(std::vector<Vector3>{{0, 0, 0}, {3, 0, 0}}, {2, 0, 0}), 1);
    EXPECT_EQ(A::GetPosNearIdx(std::vector<int>{1, 2}, {0, 0, 0}), -1)
        << "integers have no distance to a point";

    GameObject* beside = At("beside", near->transform()->position());
    gos[1] = nullptr;
    EXPECT_NE(A::GetNearIdx(gos, beside), 1) << "a missing object is never the nearest";
}

TEST(SearchSort, ListsSwapsAndLayout) {
    std::vector<int> a{1, 2}, b{3};
    EXPECT_EQ(&A::Add2List(a, b), &a);
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3}));
    int x = 1, y = 2;
    A::Swap(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    // The three results fit (1 - n) / 2: five places spaced 1 apart and centred on 0 run from -2
    // to 2.
    EXPECT_FLOAT_EQ(A::Start(1), 0);
    EXPECT_FLOAT_EQ(A::Start(2), -0.5f);
    EXPECT_FLOAT_EQ(A::Start(5), -2);
}

TEST(SearchSort, EnumerationsInDeclarationOrder) {
    RegisterGameTypes();
    auto names = A::EnumStrArr<FollowType>();
    EXPECT_EQ(names, (std::vector<std::string>{"None", "Hud", "HudPointer", "HudPointerOff",
                                               "Follow", "FollowPointer", "FollowPointerOff"}));
    auto values = A::EnumArr<FollowType>();
    ASSERT_EQ(values.size(), 7u);
    EXPECT_EQ(values[4], FollowType::Follow);
    enum class Unlisted { X };
    EXPECT_TRUE(A::EnumArr<Unlisted>().empty());
}

// The names of an enumeration and its values, in declaration order.
template <class E>
void ExpectListed(const std::vector<std::string>& names, const std::vector<E>& values) {
    EXPECT_EQ(A::EnumStrArr<E>(), names);
    EXPECT_EQ(A::EnumArr<E>(), values);
}

TEST(SearchSort, TheToolkitsOwnEnumerationsAreListedToo) {
    Boot::RegisterTypes();
    ExpectListed<RotType>({"Def", "Rnd", "Rot"}, {RotType::Def, RotType::Rnd, RotType::Rot});
    ExpectListed<engine::RenderingMode>(
        {"Opaque", "Cutout", "Fade", "Transparent"},
        {engine::RenderingMode::Opaque, engine::RenderingMode::Cutout, engine::RenderingMode::Fade,
         engine::RenderingMode::Transparent});
    ExpectListed<ext::Space>({"Self", "World"}, {ext::Space::Self, ext::Space::World});
    using Axis = TerrainPopulator::ModelUpAxis;
    ExpectListed<Axis>({"Z", "Y"}, {Axis::Z, Axis::Y});
    ExpectListed<PrimitiveShapeType>(
        {"Box", "Cone", "Cylinder", "UvSphere", "IcoSphere", "Torus"},
        {PrimitiveShapeType::Box, PrimitiveShapeType::Cone, PrimitiveShapeType::Cylinder,
         PrimitiveShapeType::UvSphere, PrimitiveShapeType::IcoSphere, PrimitiveShapeType::Torus});
}

TEST(SearchSort, SharedWaitsAndNames) {
    EXPECT_FLOAT_EQ(A::Wfs01.t, 0.1f);
    EXPECT_FLOAT_EQ(A::Wfs02.t, 0.2f);
    EXPECT_FLOAT_EQ(A::Wfs05.t, 0.25f);
    EXPECT_FLOAT_EQ(A::Wfs025.t, 0.5f);
    EXPECT_FLOAT_EQ(A::Wfs1.t, 1);
    ASSERT_EQ(A::Names.size(), 200u);
    std::map<std::string, int> count;
    for (const auto& n : A::Names) {
        EXPECT_EQ(n.find(' '), std::string::npos) << n;
        ++count[n];
    }
    // 200 entries with two names doubled leave 198 different ones, so a name alone does not
    // identify an entry.
    int twice = 0;
    for (const auto& [n, c] : count) {
        EXPECT_LE(c, 2) << n;
        twice += c == 2;
    }
    EXPECT_EQ(twice, 2);
}

TEST(SearchSort, LookupsFieldsSpritesAndScreenshots) {
    engine::Runtime runtime;
    engine::TypeRegistry::Register<Probe>("SearchProbe").Field("speed", &Probe::speed);
    engine::TypeRegistry::Register<Record>("SearchRecord").Field("n", &Record::n);
    GameObject* on = GameObject::Create("on");
    GameObject* off = GameObject::Create("off");
    Probe* p = on->AddComponent<Probe>();
    off->AddComponent<Probe>();
    // The inactive object separates the two searches: the first skips its component, the second
    // counts it.
    off->SetActive(false);
    EXPECT_EQ(A::FOsOT<Probe>().size(), 1u);
    EXPECT_EQ(A::FOsOTA<Probe>().size(), 2u);

    const engine::FieldInfo* f = A::Field(*p, "speed");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(A::Field(*p, "sped"), nullptr);
    Record r;
    EXPECT_NE(A::Field(r, "n"), nullptr);
    EXPECT_EQ(A::Field(r, "m"), nullptr);

    // Four different numbers show the reordering: the fourth argument lands in y, the second in z
    // and the third in w.
    EXPECT_EQ(A::SprBorder(1, 2, 3, 4), (Vector4{1, 4, 2, 3}));
    auto tex = engine::SpriteTexture::Create(8, 4);
    auto spr = A::TexSpr(tex);
    ASSERT_TRUE(spr);
    EXPECT_EQ(A::SprTex(spr.get()), tex);
    EXPECT_FLOAT_EQ(spr->textureRect.width, 8);
    EXPECT_FLOAT_EQ(spr->textureRect.height, 4);
    EXPECT_EQ(spr->pivot, (Vector2{0.5f, 0.5f}));

    TempDir dir;
    LogCapture log;
    std::string shots = (dir.path() / "shots" / "deep").string();
    EXPECT_FALSE(A::Screenshot(shots, "frame")) << "no renderer in this runtime";
    EXPECT_TRUE(std::filesystem::is_directory(shots)) << "the directory is made first";
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    // Comes after the error count, so anything this load logs does not affect it.
    EXPECT_EQ(A::LoadAsset<GameObject>("Main/Effect"), nullptr);
}
