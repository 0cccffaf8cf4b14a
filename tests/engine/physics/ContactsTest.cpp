// Contact messages: trigger enter, stay and exit, collision enter, who receives them, their
// order, the layer matrix, and colliders that are disabled or destroyed around them.
#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using ContactsTest = PhysicsTest;

// Destroys (or disables the collider of) whatever enters its trigger.
class Smasher : public Component {
public:
    bool disableOnly = false;
    void OnTriggerEnter(Collider& other) override {
        if (disableOnly)
            other.setEnabled(false);
        else
            Runtime::Current().DestroyImmediate(other.gameObject());
    }
};

// The frames of the first and last entry of a kind, and how many there were.
struct Span {
    std::int64_t first = -1, last = -1;
    int count = 0;
};
Span SpanOf(const ContactLog& log, const std::string& what) {
    Span s;
    for (const auto& e : log.entries)
        if (e.what == what) {
            if (s.first < 0) s.first = e.frame;
            s.last = e.frame;
            ++s.count;
        }
    return s;
}

void ExpectEnterStayExit(const ContactLog& log, const std::string& other) {
    Span enter = SpanOf(log, "enter"), stay = SpanOf(log, "stay"), exit = SpanOf(log, "exit");
    ASSERT_EQ(enter.count, 1);
    ASSERT_EQ(exit.count, 1);
    EXPECT_EQ(log.entries.front().other, other);
    // A stay on every step between the enter and the exit, and nothing else.
    EXPECT_EQ(stay.first, enter.first + 1);
    EXPECT_EQ(stay.last, exit.first - 1);
    EXPECT_EQ(stay.count, exit.first - enter.first - 1);
    EXPECT_EQ(log.Count("collision"), 0);
}

TEST_F(ContactsTest, ABodyMovingThroughATriggerEntersStaysAndExits) {
    BoxCollider* zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2});
    zone->setIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    GameObject* ball = Object("Ball", {-3.03f, 0, 0});  // no step ends exactly on a face
    ball->AddComponent<SphereCollider>()->setRadius(0.25f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({5, 0, 0});  // 0.1 per step
    auto* ballLog = ball->AddComponent<ContactLog>();

    std::int64_t firstInside = -1, firstOutside = -1;
    for (int i = 0; i < 60; ++i) {
        Step(1);
        float x = ball->transform()->position().x;
        bool inside = x + 0.25f > -1 && x - 0.25f < 1;
        if (inside && firstInside < 0) firstInside = Time::frameCount();
        if (!inside && firstInside >= 0 && firstOutside < 0) firstOutside = Time::frameCount();
    }
    EXPECT_NEAR(ball->transform()->position().x, 2.97f, 1e-3f);  // a trigger never pushes
    ExpectEnterStayExit(*zoneLog, "Ball");
    ExpectEnterStayExit(*ballLog, "Zone");
    // Bullet finds contacts before it moves the bodies, so a message trails the move by one step.
    EXPECT_EQ(SpanOf(*zoneLog, "enter").first, firstInside + 1);
    EXPECT_EQ(SpanOf(*zoneLog, "exit").first, firstOutside + 1);
}

struct KinematicCase {
    const char* name;
    bool physicsMove;  // MovePosition, else the transform
};

// Failures name the case, not its bytes.
void PrintTo(const KinematicCase& c, std::ostream* os) { *os << c.name; }

class KinematicTriggerTest : public PhysicsTest,
                             public ::testing::WithParamInterface<KinematicCase> {};

TEST_P(KinematicTriggerTest, AKinematicBodyMovedByCodeTriggersAStaticVolume) {
    BoxCollider* zone = StaticBox("Sell", {0, 0, 0}, {2, 2, 2});
    zone->setIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Rigidbody* player = DynamicBox("Player", {-3, 0, 0}, {0.5f, 0.5f, 0.5f});
    player->setIsKinematic(true);
    auto* playerLog = player->gameObject()->AddComponent<ContactLog>();
    for (int i = 0; i < 60; ++i) {
        Vector3 next = player->position() + Vector3(0.1f, 0, 0);
        if (GetParam().physicsMove)
            player->MovePosition(next);
        else
            player->transform()->setPosition(next);
        Step(1);
    }
    EXPECT_NEAR(player->position().x, 3, 1e-3f);
    ExpectEnterStayExit(*zoneLog, "Player");
    ExpectEnterStayExit(*playerLog, "Sell");
}

INSTANTIATE_TEST_SUITE_P(Moves, KinematicTriggerTest,
                         ::testing::Values(KinematicCase{"Transform", false},
                                           KinematicCase{"MovePosition", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, KinematicAndStaticSolidsDoNotTouch) {
    BoxCollider* wall = StaticBox("Wall", {0, 0, 0}, {2, 2, 2});
    auto* wallLog = wall->gameObject()->AddComponent<ContactLog>();
    Rigidbody* mover = DynamicBox("Mover", {0, 0, 0});
    mover->setIsKinematic(true);
    Step(10);
    EXPECT_TRUE(wallLog->entries.empty());
    EXPECT_EQ(mover->position(), Vector3::zero());
}

TEST_F(ContactsTest, TheLayerMatrixDecidesWhatMeets) {
    constexpr int kGround = 10, kPieces = 8, kItems = 12;
    Physics::IgnoreLayerCollision(kPieces, kItems);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kItems, kPieces));  // symmetric
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kGround, kItems));
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10}, kGround);
    BoxCollider* rubble = StaticBox("Rubble", {10, -0.5f, 0}, {10, 1, 10}, kPieces);
    auto* rubbleLog = rubble->gameObject()->AddComponent<ContactLog>();
    BoxCollider* zone = StaticBox("Zone", {10, 3, 0}, {4, 4, 4}, kPieces);
    zone->setIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Rigidbody* onGround = DynamicBox("ItemA", {0, 2, 0}, Vector3::one(), 1, kItems);
    Rigidbody* onRubble = DynamicBox("ItemB", {10, 2, 0}, Vector3::one(), 1, kItems);
    auto* itemLog = onRubble->gameObject()->AddComponent<ContactLog>();

    Step(100);
    EXPECT_NEAR(onGround->position().y, 0.5f, 0.02f);
    EXPECT_LT(onRubble->position().y, -5.0f);  // fell through the rubble and the zone
    EXPECT_TRUE(rubbleLog->entries.empty());
    EXPECT_TRUE(zoneLog->entries.empty());
    EXPECT_TRUE(itemLog->entries.empty());
}

TEST_F(ContactsTest, ChangingTheMatrixAtRunTimeAppliesToExistingObjects) {
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10}, 10);
    Rigidbody* item = DynamicBox("Item", {0, 0.5f, 0}, Vector3::one(), 1, 12);
    Step(20);
    EXPECT_NEAR(item->position().y, 0.5f, 0.02f);
    Physics::IgnoreLayerCollision(10, 12);
    Step(20);
    EXPECT_LT(item->position().y, 0.0f);
}

TEST_F(ContactsTest, ALayerChangeOnARunningObjectTakesEffect) {
    Physics::IgnoreLayerCollision(0, 12);
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* item = DynamicBox("Item", {0, 0.5f, 0});
    Step(20);
    EXPECT_NEAR(item->position().y, 0.5f, 0.02f);
    item->gameObject()->setLayer(12);
    Step(20);
    EXPECT_LT(item->position().y, 0.0f);
}

TEST_F(ContactsTest, AChildColliderReportsToItsObjectAndToTheBodysObject) {
    BoxCollider* zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2});
    zone->setIsTrigger(true);
    GameObject* root = Object("Character", {0, 5, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    auto* rootLog = root->AddComponent<ContactLog>();
    GameObject* hand = Object("Hand", {0, 5, 0});
    hand->transform()->SetParent(root->transform());
    hand->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    auto* handLog = hand->AddComponent<ContactLog>();
    rb->setUseGravity(false);
    rb->setVelocity({0, -5, 0});
    Step(80);
    EXPECT_EQ(rootLog->Count("enter", "Zone"), 1);  // once, not once per object
    EXPECT_EQ(handLog->Count("enter", "Zone"), 1);
    EXPECT_EQ(rootLog->Count("exit", "Zone"), 1);
}

TEST_F(ContactsTest, ATriggerCarriedByABodyHitsStaticCollidersButNotItsOwnBody) {
    BoxCollider* tree = StaticBox("Tree", {0, 0, 3}, {1, 4, 1});
    auto* treeLog = tree->gameObject()->AddComponent<ContactLog>();
    GameObject* player = Object("Player", {0, 0, 0});
    player->AddComponent<CapsuleCollider>();
    auto* rb = player->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    auto* playerLog = player->AddComponent<ContactLog>();
    GameObject* axe = Object("Axe", {0, 0, 1});  // overlaps the player's capsule
    axe->transform()->SetParent(player->transform());
    auto* blade = axe->AddComponent<SphereCollider>();
    blade->setIsTrigger(true);
    blade->setRadius(0.6f);
    auto* axeLog = axe->AddComponent<ContactLog>();

    Step(5);
    EXPECT_TRUE(
        playerLog->entries.empty());  // the axe inside the player's own capsule reports nothing
    rb->setVelocity({0, 0, 2});
    Step(60);  // the blade reaches the tree, the capsule stops against it
    EXPECT_EQ(axeLog->Count("enter", "Tree"), 1);
    EXPECT_EQ(playerLog->Count("enter", "Tree"), 1);
    EXPECT_EQ(treeLog->Count("enter", "Axe"), 1);
    EXPECT_EQ(treeLog->Count("collision", "Player"), 1);
    EXPECT_LT(player->transform()->position().z, 2.05f);  // the solid capsule was stopped

    // Closing and opening the hit window while touching gives an exit and a fresh enter.
    blade->setEnabled(false);
    Step(2);
    blade->setEnabled(true);
    Step(2);
    EXPECT_EQ(axeLog->Count("enter", "Tree"), 2);
    EXPECT_EQ(axeLog->Count("exit", "Tree"), 1);
    EXPECT_EQ(treeLog->Count("exit", "Axe"), 1);
}

TEST_F(ContactsTest, ASleepingBodyInsideATriggerKeepsStaying) {
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    BoxCollider* zone = StaticBox("Zone", {0, 1, 0}, {4, 2, 4});
    zone->setIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Rigidbody* player = DynamicBox("Player", {0, 0.5f, 0});
    Step(200);
    ASSERT_TRUE(player->IsSleeping());
    int before = zoneLog->Count("stay");
    Step(10);
    EXPECT_EQ(zoneLog->Count("stay"), before + 10);
    EXPECT_EQ(zoneLog->Count("exit"), 0);
}

// A zone left by a disable or a destroy is left for the game too: one exit to each side that
// is still there, at once, and nothing after it.
TEST_F(ContactsTest, DisablingOrDestroyingASideEndsItsContactsWithOneExit) {
    BoxCollider* zone = StaticBox("Zone", {0, 0, 0}, {6, 2, 2});
    zone->setIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Rigidbody* a = FloatingBox("A", {-2, 0, 0});
    Rigidbody* b = FloatingBox("B", {2, 0, 0});
    auto* bLog = b->gameObject()->AddComponent<ContactLog>();
    Step(3);
    ASSERT_EQ(zoneLog->Count("enter"), 2);
    ASSERT_EQ(bLog->Count("enter", "Zone"), 1);

    b->GetComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(zoneLog->Count("exit", "B"), 1);  // during the disable, not at the next step
    EXPECT_EQ(bLog->Count("exit", "Zone"), 1);
    runtime.DestroyImmediate(a->gameObject());
    EXPECT_EQ(zoneLog->Count("exit", "A"), 1);
    int zoneBefore = int(zoneLog->entries.size()), bBefore = int(bLog->entries.size());
    Step(5);
    EXPECT_EQ(int(zoneLog->entries.size()), zoneBefore);  // no stays, no second exits
    EXPECT_EQ(int(bLog->entries.size()), bBefore);

    b->GetComponent<BoxCollider>()->setEnabled(true);
    Step(2);
    EXPECT_EQ(zoneLog->Count("enter", "B"), 2);
    EXPECT_EQ(zoneLog->Count("exit"), 2);

    // Deactivating the object (not the collider) and disabling the zone itself end it too.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(zoneLog->Count("exit", "B"), 2);
    b->gameObject()->SetActive(true);
    Step(2);
    ASSERT_EQ(bLog->Count("enter", "Zone"), 3);
    EXPECT_EQ(bLog->Count("exit", "Zone"), 2);
    zone->setEnabled(false);
    EXPECT_EQ(bLog->Count("exit", "Zone"), 3);
    EXPECT_EQ(zoneLog->Count("exit", "B"), 3);
    Step(3);
    EXPECT_EQ(bLog->Count("exit", "Zone"), 3);
}

// A counter that hears every enter and exit stays right whoever ends the contact.
class Occupancy : public Component {
public:
    int inside = 0;
    void OnTriggerEnter(Collider&) override { ++inside; }
    void OnTriggerExit(Collider&) override { --inside; }
};

TEST_F(ContactsTest, ListenersMayDestroyOrDisableTheOtherSideDuringDelivery) {
    for (bool disableOnly : {false, true}) {
        BoxCollider* zone = StaticBox("Zone", {0, 20.0f * disableOnly, 0}, {6, 2, 2});
        zone->setIsTrigger(true);
        auto* before = zone->gameObject()->AddComponent<Occupancy>();
        // A second zone over the same ground, whose enters come after the smasher's.
        BoxCollider* later = StaticBox("Later", {0, 20.0f * disableOnly, 0}, {6, 2, 2});
        later->setIsTrigger(true);
        auto* laterCount = later->gameObject()->AddComponent<Occupancy>();
        auto* laterLog = later->gameObject()->AddComponent<ContactLog>();
        zone->gameObject()->AddComponent<Smasher>()->disableOnly = disableOnly;
        auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
        Rigidbody* a = FloatingBox("A", {-2, 20.0f * disableOnly, 0});
        Rigidbody* b = FloatingBox("B", {2, 20.0f * disableOnly, 0});
        Ref<ContactLog> aLog = a->gameObject()->AddComponent<ContactLog>();
        Step(1);
        Step(1);
        // The smasher runs before the log on the zone: the victims are gone before the log
        // hears of them, and the victims hear nothing. The counter before it heard the enters
        // and so hears the exits.
        EXPECT_EQ(zoneLog->entries.size(), 0u);
        EXPECT_EQ(before->inside, 0);
        if (disableOnly)
            EXPECT_TRUE(aLog->entries.empty());
        else
            EXPECT_FALSE(aLog);
        Step(3);
        EXPECT_EQ(zoneLog->entries.size(), 0u);
        EXPECT_EQ(before->inside, 0);
        // Gone before its enters to the later zone: that zone heard neither enter nor exit.
        EXPECT_EQ(laterCount->inside, 0);
        EXPECT_TRUE(laterLog->entries.empty());
        (void)b;
    }
}

TEST_F(ContactsTest, MessagesComeInCreationOrderOfThePairs) {
    BoxCollider* zone = StaticBox("Zone", {0, 0, 0}, {10, 2, 2});
    zone->setIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    // Created right to left, so space and creation order disagree.
    FloatingBox("First", {3, 0, 0});
    FloatingBox("Second", {0, 0, 0});
    FloatingBox("Third", {-3, 0, 0});
    Step(3);
    ASSERT_GE(zoneLog->entries.size(), 6u);
    std::vector<std::string> order;
    for (size_t i = 0; i < 6; ++i)
        order.push_back(zoneLog->entries[i].what + " " + zoneLog->entries[i].other);
    EXPECT_EQ(order, (std::vector<std::string>{"enter First", "enter Second", "enter Third",
                                               "stay First", "stay Second", "stay Third"}));
}

TEST_F(ContactsTest, ABodyResizedWhileTouchingDoesNotReenter) {
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* crate = DynamicBox("Crate", {0, 0.5f, 0});
    auto* log = crate->gameObject()->AddComponent<ContactLog>();
    BoxCollider* zone = StaticBox("Zone", {0, 0.5f, 0}, {4, 2, 4});
    zone->setIsTrigger(true);
    Step(10);
    ASSERT_EQ(log->Count("collision", "Ground"), 1);
    ASSERT_EQ(log->Count("enter", "Zone"), 1);
    crate->GetComponent<BoxCollider>()->setSize({0.9f, 1, 0.9f});  // rebuilt in place
    Step(10);
    EXPECT_EQ(log->Count("collision", "Ground"), 1);
    EXPECT_EQ(log->Count("enter", "Zone"), 1);
    EXPECT_EQ(log->Count("exit", "Zone"), 0);
}

}  // namespace
}  // namespace engine::testing
