#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentTypes.h"
#include "engine/core/Assets.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Runtime.h"

using namespace contenttest;
using ::testing::HasSubstr;

namespace {

class InstantiateTest : public ::testing::Test {
protected:
    // Probe::awakes outlives a test, so without the reset the count would include wake-ups from
    // earlier ones.
    void SetUp() override {
        RegisterTestTypes();
        Assets::SetContentRoot(FixtureRoot());
        Probe::awakes = 0;
    }
    void TearDown() override { Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content"); }

    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4);
        EXPECT_NEAR(a.y, b.y, 1e-4);
        EXPECT_NEAR(a.z, b.z, 1e-4);
    }

    // A new one for each test, constructed before SetUp runs, so objects from one test do not
    // appear in the scene of the next.
    Runtime runtime;
};

}  // namespace

TEST_F(InstantiateTest, InternalReferencesPointAtTheCopyAndOthersStay) {
    GameObject* tmpl = Assets::Load<GameObject>("Units/Soldier");
    ASSERT_NE(tmpl, nullptr);
    GameObject* copy = Instantiate(*tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Soldier(Clone)");
    EXPECT_EQ(copy->scene(), &runtime.activeScene());
    EXPECT_EQ(copy->tag(), "Unit");
    EXPECT_EQ(copy->layer(), 12);
    ExpectNear(copy->transform()->position(), {1, 2, 3});
    ExpectNear(copy->transform()->localScale(), {2, 2, 2});

    Transform* hand = copy->transform()->Find("Hand");
    Transform* sword = copy->transform()->Find("Hand/Sword");
    ASSERT_NE(sword, nullptr);
    auto* k = copy->GetComponent<Kitchen>();
    EXPECT_EQ(k->i, 7);
    EXPECT_EQ(k->target.get(), hand->gameObject());
    EXPECT_EQ(k->pivot, sword);
    EXPECT_EQ(k->other.get(), sword->gameObject()->GetComponent<Kitchen>());
    ASSERT_EQ(k->targets.size(), 3u);
    EXPECT_EQ(k->targets[0].get(), copy);
    EXPECT_EQ(k->targets[1].get(), hand->gameObject());
    EXPECT_FALSE(k->targets[2]);
    EXPECT_EQ(k->stage.name, "guard");
    EXPECT_EQ(k->stage.marker.get(), hand->gameObject())
        << "references inside records are re-pointed";
    EXPECT_EQ(k->stages[0].marker.get(), sword->gameObject()) << "and inside lists of records";
    EXPECT_EQ(k->prefab, Assets::Load<GameObject>("Units/Shield")) << "an asset reference stays";

    auto* tk = tmpl->GetComponent<Kitchen>();
    EXPECT_EQ(tk->target.get(), tmpl->transform()->Find("Hand")->gameObject())
        << "the template is untouched";

    auto* swordKitchen = sword->gameObject()->GetComponent<Kitchen>();
    EXPECT_FALSE(swordKitchen->enabled());
    EXPECT_EQ(swordKitchen->s, "blade");
    GameObject* hidden = copy->transform()->Find("Hidden")->gameObject();
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(hidden->GetComponent<Probe>()->awake);

    auto* probe = copy->GetComponent<Probe>();
    EXPECT_TRUE(probe->awake);
    EXPECT_EQ(probe->childrenAtAwake, 2) << "Awake runs once the whole copy exists";
    EXPECT_TRUE(probe->targetHadKitchen);
    EXPECT_TRUE(probe->targetWasRunning);
    EXPECT_EQ(Probe::awakes, 1);

    GameObject* second = Instantiate(tmpl);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetComponent<Kitchen>()->target.get(), hand->gameObject())
        << "each copy points at its own parts";
}

// The source here is a running object instead of a loaded template. Its references lead outside,
// to itself and to its child, one of each kind that copying has to tell apart.
TEST_F(InstantiateTest, CopyingALiveObjectKeepsReferencesOutsideIt) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* src = GameObject::Create("Src");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(src->transform(), false);
    auto* k = src->AddComponent<Kitchen>();
    k->target = outside;
    k->other = k;
    k->pivot = child->transform();
    // level_ is private and registered only as a property, so this checks that values behind
    // properties reach the copy as well.
    k->setLevel(9);
    k->speed = 3;
    k->color = Color(0.1f, 0.2f, 0.3f, 0.4f);
    // One record points outside and the other at the child, so each element of the list has to be
    // decided on its own.
    k->stages = {Stage{"x", 1, outside, {}}, Stage{"y", 2, child, {}}};
    runtime.RunFrame(1.0f / 60);

    // Given a component, Instantiate copies the whole object that owns it and returns the matching
    // component of the copy.
    Kitchen* c = Instantiate(*k);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, k);
    EXPECT_EQ(c->gameObject()->name(), "Src(Clone)");
    EXPECT_EQ(c->target.get(), outside);
    EXPECT_EQ(c->other.get(), c);
    EXPECT_EQ(c->pivot, c->transform()->Find("Child"));
    EXPECT_EQ(c->level(), 9);
    EXPECT_EQ(c->speed, 3);
    EXPECT_EQ(c->color, k->color);
    EXPECT_EQ(c->stages[0].marker.get(), outside);
    EXPECT_EQ(c->stages[1].marker.get(), c->transform()->Find("Child")->gameObject());
}

TEST_F(InstantiateTest, PlacementWithPositionRotationAndParent) {
    GameObject* tmpl = Assets::Load<GameObject>("Units/Soldier");
    ASSERT_NE(tmpl, nullptr);
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));

    GameObject* atPoint = Instantiate(*tmpl, Vector3(4, 5, 6), Quaternion::Euler(0, 45, 0));
    ExpectNear(atPoint->transform()->position(), {4, 5, 6});
    EXPECT_NEAR(Quaternion::Angle(atPoint->transform()->rotation(), Quaternion::Euler(0, 45, 0)), 0,
                1e-2);

    GameObject* underParent = Instantiate(*tmpl, parent->transform());
    EXPECT_EQ(underParent->transform()->parent(), parent->transform());
    ExpectNear(underParent->transform()->localPosition(), {1, 2, 3});
    ExpectNear(underParent->transform()->position(),
               parent->transform()->TransformPoint({1, 2, 3}));
    EXPECT_EQ(underParent->GetComponent<Probe>()->parentAtAwake, parent->transform())
        << "Awake sees the parent";

    GameObject* both =
        Instantiate(*tmpl, Vector3(0, 1, 0), Quaternion::identity(), parent->transform());
    EXPECT_EQ(both->transform()->parent(), parent->transform());
    ExpectNear(both->transform()->position(), {0, 1, 0});
    EXPECT_NEAR(Quaternion::Angle(both->transform()->rotation(), Quaternion::identity()), 0, 1e-2);
}

TEST_F(InstantiateTest, UnderAnInactiveParentTheCopyWakesWhenTheParentDoes) {
    GameObject* tmpl = Assets::Load<GameObject>("Units/Shield");
    ASSERT_NE(tmpl, nullptr);
    GameObject* parent = GameObject::Create("Off");
    parent->SetActive(false);
    GameObject* copy = Instantiate(*tmpl, parent->transform());
    ASSERT_NE(copy, nullptr);
    auto* probe = copy->GetComponent<Probe>();
    EXPECT_FALSE(probe->awake);
    EXPECT_FALSE(copy->activeInHierarchy());
    // Waking happens inside this call, as no frame runs before the checks. By then the copy is
    // complete, so the Probe counts its child.
    parent->SetActive(true);
    EXPECT_TRUE(probe->awake);
    EXPECT_EQ(probe->childrenAtAwake, 1);
}

TEST_F(InstantiateTest, UnregisteredComponentStopsTheCopyWithOneError) {
    GameObject* src = GameObject::Create("Alien");
    GameObject* inner = GameObject::Create("Inner");
    inner->transform()->SetParent(src->transform(), false);
    // Placed on the child and not on the root, so the copy has to be refused because of something
    // deeper in the tree.
    inner->AddComponent<Stranger>();
    // Taken after both source objects exist, so an equal count later means that the failed copy
    // added nothing.
    size_t before = runtime.activeScene().objects().size();
    ErrorLog log;
    EXPECT_EQ(Instantiate(*src), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("Stranger"));
    EXPECT_THAT(log.lines[0], HasSubstr("'Alien/Inner'"));
    EXPECT_THAT(log.lines[0], HasSubstr("not registered"));
    EXPECT_EQ(runtime.activeScene().objects().size(), before) << "nothing half-copied";
}

TEST_F(InstantiateTest, DestroyingACopyLeavesTheTemplate) {
    GameObject* tmpl = Assets::Load<GameObject>("Units/Shield");
    ASSERT_NE(tmpl, nullptr);
    // Held in a Ref because it turns empty once the object is destroyed; a raw pointer could not
    // be tested after that.
    Ref<GameObject> copy = Instantiate(*tmpl);
    runtime.RunFrame(1.0f / 60);
    ASSERT_TRUE(copy);
    Destroy(copy.get());
    // The check for the empty Ref comes after a further frame, so the test does not rely on
    // Destroy taking effect at once.
    runtime.RunFrame(1.0f / 60);
    EXPECT_FALSE(copy);
    EXPECT_EQ(Assets::Load<GameObject>("Units/Shield"), tmpl);
    EXPECT_EQ(tmpl->GetComponent<Kitchen>()->s, "shield");
}
