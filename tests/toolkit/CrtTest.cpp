#include <gtest/gtest.h>

#include <vector>

#include "Expect.h"
#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "toolkit/Col.h"
#include "toolkit/Crt.h"
#include "toolkit/Q.h"
#include "toolkit/Rnd.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/V3.h"

using engine::GameObject;
using engine::Transform;

namespace {

class CrtTest : public ::testing::Test {
protected:
    // Runs before each test, so the Register calls must tolerate being repeated in one process.
    // The fixed seed gives the random tests the same sequence whichever tests ran before them.
    void SetUp() override {
        engine::RegisterCoreTypes();
        engine::RegisterRenderTypes();
        RegisterToolkitTypes();
        Rnd::Seed(1234);
    }
    // Simulated time, independent of the wall clock: 30 frames are half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.RunFrame(1 / 60.0f);
    }
    // A template with two children, the first of which has three children of its own.
    GameObject* Template() {
        GameObject* root = GameObject::Create("Crate");
        for (int i = 0; i < 2; ++i) {
            GameObject* c = GameObject::Create("c" + std::to_string(i));
            c->transform()->SetParent(root->transform(), false);
            // The test on i sits in the loop condition, so only c0 gets grandchildren, c00 to c02,
            // and c1 stays a leaf.
            for (int j = 0; i == 0 && j < 3; ++j) {
                GameObject* g = GameObject::Create("c0" + std::to_string(j));
                g->transform()->SetParent(c->transform(), false);
            }
        }
        // A turn of its own lets a test tell whether a copy keeps the template's rotation or has
        // it replaced.
        root->transform()->setRotation(Q::Euler(0, 45, 0));
        return root;
    }

    // gtest builds a new fixture for each test, so the runtime already exists when SetUp starts
    // and no objects carry over.
    engine::Runtime runtime;
};

}  // namespace

TEST_F(CrtTest, GoPlacesScalesAndNamesTheCopy) {
    GameObject* pf = Template();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->setPosition({10, 0, 0});
    Tf tf({1, 2, 3}, Vector3{0, 90, 0}, {2, 2, 2});
    GameObject* a = Crt::Go(pf, tf, "", parent->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Crate(Clone)") << "an empty name keeps the copy's own";
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    // The placement is in world space: the parent at x = 10 does not shift the copy. Likewise the
    // 90 degree yaw replaces the template's 45 instead of adding to it.
    ExpectNear(a->transform()->position(), {1, 2, 3});
    ExpectNear(a->transform()->forward(), V3::r);
    ExpectNear(a->transform()->localScale(), {2, 2, 2});
    EXPECT_EQ(Crt::Go(pf, tf, "Named")->name(), "Named");
    // The type argument only picks which component is returned; the copy still brings its children
    // along.
    EXPECT_EQ(Crt::Go<Transform>(pf, tf)->childCount(), 2);
}

TEST_F(CrtTest, ChildPathsAsTextWithOddSeparators) {
    GameObject* pf = Template();
    // A run of separators counts as one, and those at either end are ignored, so these texts all
    // mean child 0, then child 2.
    for (const char* path : {"0/2", "0 2", "0--2", " 0 / 2 /", "0,2"}) {
        GameObject* g = Crt::GoChild(pf, Tf(), path);
        ASSERT_NE(g, nullptr) << path;
        EXPECT_EQ(g->name(), "c02") << path;
    }
    EXPECT_EQ(Crt::GoChild(pf, Tf(), "1")->name(), "c1");
    EXPECT_EQ(Crt::GoChild(pf, Tf(), "1/0"), nullptr) << "the second child has no children";
    EXPECT_EQ(Crt::GoChild(pf, Tf(), "7"), nullptr);
    EXPECT_EQ(ChildPath("12:3").indices(), (std::vector<int>{12, 3}));
}

TEST_F(CrtTest, DelayedCopiesGoAfterTheirTime) {
    GameObject* pf = Template();
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    engine::Ref<GameObject> quick = Crt::DstGo(pf, Tf(), 0.5f);
    engine::Ref<Transform> leaf = Crt::DstGoChild<Transform>(pf, Tf(), 1.0f, "0/1");
    ASSERT_TRUE(quick && leaf);
    // 20 frames are about 0.33 s, before either delay has run out.
    Frames(20);
    EXPECT_TRUE(quick && leaf);
    Frames(20);  // 40 frames: past 0.5 s
    EXPECT_FALSE(quick);
    EXPECT_TRUE(leaf);
    Frames(30);  // past 1 s: the whole copy goes, with the child answered
    EXPECT_FALSE(leaf);
}

TEST_F(CrtTest, PrimitiveShapesAreWhiteUnlessColoured) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->setPosition({0, 5, 0});
    GameObject* plain =
        Crt::Pri(PrimitiveShapeType::Box, Tf({1, 0, 0}), Col::clear, "", parent->transform());
    EXPECT_EQ(plain->GetComponent<engine::MeshRenderer>()->material()->color(), Col::white);
    EXPECT_EQ(plain->transform()->parent(), parent->transform());
    ExpectNear(plain->transform()->position(), {1, 0, 0});  // placed in the world, then attached
    EXPECT_NE(plain->GetComponent<PrimitiveShape>()->mesh, nullptr);
    GameObject* red = Crt::Pri(PrimitiveShapeType::Torus, Tf(), Col::red, "Ring");
    EXPECT_EQ(red->name(), "Ring");
    EXPECT_EQ(red->GetComponent<engine::MeshRenderer>()->material()->color(), Col::red);
}

TEST_F(CrtTest, EffectIsTheColouredTemplateForOneSecond) {
    GameObject* holder = GameObject::Create("Controller");
    engine::Ref<GameObject> fx = Crt::Effect({0, 1, 0}, Col::orange, holder->transform());
    ASSERT_TRUE(fx) << engine::Assets::lastError().message;
    EXPECT_EQ(fx->transform()->parent(), holder->transform());
    EXPECT_EQ(fx->GetComponent<engine::MeshRenderer>()->material()->color(), Col::orange);
    // 50 frames are about 0.83 s and 70 about 1.17 s, one on each side of the one-second life.
    Frames(50);
    EXPECT_TRUE(fx);
    Frames(20);
    EXPECT_FALSE(fx);
}

TEST_F(CrtTest, RandomCopiesKeepTheirMinimumDistance) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    std::vector<GameObject*> pfs{a, b};
    std::vector<GameObject*> existing{Crt::Go(a, Tf({0, 0, 0}))};
    auto made = Crt::RndGos({-10, 0, -10}, {10, 0, 10}, existing, pfs, 30, 2.5f, RotType::Rnd);
    EXPECT_EQ(made.size(), 29u) << "the existing copy counts towards n";
    std::vector<Vector3> all{existing[0]->transform()->position()};
    for (GameObject* g : made) all.push_back(g->transform()->position());
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_GE(V3::Dis(all[i], all[j]), 2.5f) << i << " " << j;
    for (Vector3 p : all) EXPECT_TRUE(V3::IsBet(p, {-10, 0, -10}, {10, 0, 10}));

    // A distance longer than the box's diagonal leaves room for one copy only.
    auto one = Crt::RndGos({0, 0, 0}, {1, 1, 1}, pfs, 5, 10.0f);
    EXPECT_EQ(one.size(), 1u);
}

TEST_F(CrtTest, RandomCopiesTurnAsAsked) {
    GameObject* pf = GameObject::Create("Turned");
    pf->transform()->setRotation(Q::Euler(0, 30, 0));
    std::vector<GameObject*> pfs{pf};
    ExpectSameRotation(Crt::RndGo(Vector3{1, 0, 0}, pfs)->transform()->rotation(),
                       Q::Euler(0, 30, 0));
    ExpectSameRotation(Crt::RndGo(Vector3{1, 0, 0}, pfs, RotType::Rot, Q::Euler(10, 0, 0))
                           ->transform()
                           ->rotation(),
                       Q::Euler(10, 0, 0));
    Vector3 up = Crt::RndGo(Vector3{1, 0, 0}, pfs, RotType::Rnd)->transform()->up();
    ExpectNear(up, V3::u);  // a random heading only
    EXPECT_EQ(Crt::RndGos({0, 0, 0}, {1, 1, 1}, pfs, 4).size(), 4u);
    EXPECT_EQ(Crt::RndGo(Vector3{}, std::vector<GameObject*>{}), nullptr);
}
