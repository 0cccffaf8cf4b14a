#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Expect.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "toolkit/Col.h"
#include "toolkit/Q.h"
#include "toolkit/V3.h"
#include "toolkit/extensions/Ext.h"

using namespace ext;
using engine::GameObject;
using engine::Transform;

namespace {

// Has no behaviour; it only shows which object a component lookup landed on.
class Marker : public engine::Component {};

// root
//  +- a            (Marker)
//  |   +- a0
//  |   +- a1       (Marker)
//  |       +- a10  (Marker)
//  +- b
//  +- c            (Marker)
class ExtensionsTest : public ::testing::Test {
protected:
    // Creation order fixes the child indices used throughout: a is 0, b is 1 and c is 2 under
    // root. a0 and b deliberately carry no Marker, so lookups can be seen to miss.
    void SetUp() override {
        root = Make("root", nullptr);
        a = Make("a", root);
        a0 = Make("a0", a);
        a1 = Make("a1", a);
        a10 = Make("a10", a1);
        b = Make("b", root);
        c = Make("c", root);
        for (GameObject* g : {a, a1, a10, c}) g->AddComponent<Marker>();
    }
    // A null parent leaves the object as a root.
    static GameObject* Make(const char* name, GameObject* parent) {
        GameObject* g = GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent->transform(), false);
        return g;
    }

    engine::Runtime runtime;
    GameObject *root, *a, *a0, *a1, *a10, *b, *c;
};

}  // namespace

TEST_F(ExtensionsTest, ParentCountsClimbOneLevelMore) {
    // A count of n climbs n + 1 levels, so leaving it out and passing 0 both give the direct
    // parent.
    EXPECT_EQ(Parent(a10), a1->transform());
    EXPECT_EQ(Parent(a10, 0), a1->transform());
    EXPECT_EQ(Parent(a10, 1), a->transform());
    EXPECT_EQ(ParentGo(a10, 2), root);
    EXPECT_EQ(Parent(a10, 3), nullptr) << "past the root";
    EXPECT_EQ(Parent<Marker>(a10, 1), a->GetComponent<Marker>());
    // Two more levels lead to root, which has no Marker. The lookup reads that one ancestor and
    // does not search on.
    EXPECT_EQ(Parent<Marker>(a10, 2), nullptr);
}

TEST_F(ExtensionsTest, ChildPathsAsTextOrLists) {
    // The numbers are child indices read from the top down: child 0 of root is a, and child 1 of a
    // is a1.
    EXPECT_EQ(ChildGo(root, "0/1"), a1);
    EXPECT_EQ(ChildGo(root, "0 1 0"), a10);
    EXPECT_EQ(ChildGo(root, "0\\1-0"), a10);
    EXPECT_EQ(ChildGo(root, {0, 1, 0}), a10);
    EXPECT_EQ(ChildGo(root, std::vector<int>{2}), c);
    // The path must lead to the object that holds the component itself; b on the next line is
    // found but answers null.
    EXPECT_EQ(Child<Marker>(root, "0/1/0"), a10->GetComponent<Marker>());
    EXPECT_EQ(Child<Marker>(root, "1"), nullptr) << "b has no marker";
    EXPECT_EQ(ChildGo(root, "0/5"), nullptr);
    EXPECT_EQ(ParentChildGo(a10, 1, "0"), a0) << "up to a, then its first child";
    EXPECT_EQ(SiblingGo(a0, 1), a1);
    EXPECT_EQ(Sibling<Marker>(a, 2), c->GetComponent<Marker>());
}

TEST_F(ExtensionsTest, ComponentAndCollisionSubjectsActOnTheirObject) {
    Marker* m = a1->GetComponent<Marker>();
    EXPECT_EQ(ParentGo(m), a);
    EXPECT_EQ(ChildGo(m, "0"), a10);
    EXPECT_EQ(ParentGo(a1->transform()), a) << "a transform is a component too";
    EXPECT_EQ(ParentGo(engine::Ref<Marker>(m)), a);

    // Body and collider sit on different objects so that the test can tell which one a collision
    // stands for.
    auto* rb = a->AddComponent<engine::Rigidbody>();
    auto* box = a1->AddComponent<engine::BoxCollider>();
    engine::Collision hit;
    hit.collider = box;
    hit.rigidbody = rb;
    EXPECT_EQ(GoOf(hit), a) << "the other body, not the collider's own child object";
    EXPECT_EQ(ChildGo(hit, "1"), a1);
    hit.rigidbody = nullptr;
    EXPECT_EQ(GoOf(hit), a1) << "a static collider is its own body";
    // With the body cleared the collision stands for a1, which holds the box; a has no BoxCollider
    // of its own.
    EXPECT_TRUE(Contains<engine::BoxCollider>(hit));
}

TEST_F(ExtensionsTest, ComponentLookups) {
    EXPECT_EQ(Gc<Marker>(a), a->GetComponent<Marker>());
    EXPECT_EQ(Gc<Marker>(b), nullptr);
    EXPECT_EQ(Gcic<Marker>(b), nullptr);
    // Gcic searches downwards and a0 is a leaf, while Gcip on the next line climbs and finds the
    // Marker on a.
    EXPECT_EQ(Gcic<Marker>(a0), nullptr);
    EXPECT_EQ(Gcip<Marker>(a0), a->GetComponent<Marker>());
    // Both searches include the starting object: downwards a, a1 and a10, upwards a10, a1 and a.
    EXPECT_EQ(Gcsic<Marker>(a).size(), 3u);
    EXPECT_EQ(Gcsip<Marker>(a10).size(), 3u);
    EXPECT_EQ(Gcsip<Marker>(a10)[0], a10->GetComponent<Marker>()) << "nearest first";
    // Gca: the object's own first, then again among its descendants.
    auto all = Gca<Marker>(a);
    // One own marker plus the three from the search below, which includes a again. Callers that
    // act on each entry therefore meet a's component twice.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], a->GetComponent<Marker>());
    EXPECT_EQ(all[1], a->GetComponent<Marker>());
    EXPECT_EQ(Gca<Marker>(a0).size(), 0u);
    EXPECT_EQ(Gca<Marker>(root).size(), 4u) << "no own marker: descendants only";
    EXPECT_TRUE(Contains<Marker>(c));
    EXPECT_FALSE(Contains<Marker>(b));
}

TEST_F(ExtensionsTest, ChildrenListsAndFind) {
    EXPECT_EQ(Childs(root).size(), 3u);
    EXPECT_EQ(ChildGos(root), (std::vector<GameObject*>{a, b, c}));
    auto marked = Childs<Marker>(root);
    // Only direct children are considered, so the markers on a1 and a10 do not appear.
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[1], c->GetComponent<Marker>()) << "b skipped, order kept";
    // Find goes by object names, unlike Child, whose path is made of indices.
    EXPECT_EQ(FindGo(root, "a/a1/a10"), a10);
    EXPECT_EQ(Find<Marker>(root, "c"), c->GetComponent<Marker>());
    EXPECT_EQ(Find(root, "zzz"), nullptr);
}

TEST_F(ExtensionsTest, ActivationThroughTheHierarchyForms) {
    SiblingHide(a, 2);
    EXPECT_FALSE(c->activeSelf());
    SiblingShow(a, 2);
    EXPECT_TRUE(c->activeSelf());
    // Hiding clears the flag of a1 alone. a10 below keeps its own flag and is inactive only
    // through its parent.
    ChildHide(root, "0/1");
    EXPECT_FALSE(a1->activeSelf());
    EXPECT_FALSE(a10->activeInHierarchy());
    EXPECT_TRUE(a10->activeSelf());
    EXPECT_TRUE(Enabled(a10)) << "its own flag only";
    EXPECT_FALSE(Enabled(a1));
    ChildShow(root, "0/1");
    ParentHide(a10, 1);
    EXPECT_FALSE(a->activeSelf());
    // Climbing with a count of 2 reaches root, and path 0 then leads down to a, the object hidden
    // just before.
    ParentChildActive(a10, true, 2, "0");
    EXPECT_TRUE(a->activeSelf());
    // The same form with a list: a count of 1 reaches a, whose child 0 is a0.
    ParentChildHide(a10, 1, {0});
    EXPECT_FALSE(a0->activeSelf());
    Hide(b);
    EXPECT_FALSE(b->activeSelf());
    Show(b);
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(ExtensionsTest, DestroyChildsByListIndex) {
    engine::Ref<GameObject> heldB = b;
    DestroyChilds(root, 1);  // b and c
    runtime.RunFrame(1 / 60.0f);
    EXPECT_EQ(ChildGos(root), (std::vector<GameObject*>{a}));
    EXPECT_FALSE(Enabled(heldB)) << "a destroyed object held by a Ref reads as not enabled";

    GameObject* more = Make("more", root);
    for (int i = 0; i < 4; ++i)
        Make(("m" + std::to_string(i)).c_str(), more)->AddComponent<Marker>();
    Make("plain", more);
    DestroyChilds<Marker>(more, 1, 3);  // m1 and m2
    runtime.RunFrame(1 / 60.0f);
    std::vector<std::string> left;
    for (GameObject* g : ChildGos(more)) left.push_back(g->name());
    EXPECT_EQ(left, (std::vector<std::string>{"m0", "m3", "plain"}));
}

TEST_F(ExtensionsTest, SiblingIndicesAndReparenting) {
    EXPECT_EQ(SibIdx(c), 2);
    // The order goes from a, b, c to c, a, b; then SibLast restores a, b, c, and moving b to index
    // 0 gives b, a, c.
    SibFirst(c);
    EXPECT_EQ(ChildGos(root), (std::vector<GameObject*>{c, a, b}));
    SibLast(c);
    SibIdx(b, 0);
    EXPECT_EQ(ChildGos(root), (std::vector<GameObject*>{b, a, c}));
    // Moving root away from the origin makes local and world positions differ, so a mix-up of the
    // two would show.
    root->transform()->setPosition({5, 0, 0});
    Tp(a0, 1, 1, 1);
    // With a transform as second argument Parent attaches the object instead of climbing; with a
    // number it only looks up.
    Parent(a0, b->transform());
    EXPECT_EQ(ParentGo(a0), b);
    ExpectNear(Tp(a0), {1, 1, 1});  // the world placement stays
}

TEST_F(ExtensionsTest, PropertyFamiliesReplaceAndAdd) {
    // This offset separates the two families: Tp works in world space and Tlp relative to the
    // parent, so world x = 1 is local x = 1 - 10 = -9.
    root->transform()->setPosition({10, 0, 0});
    Tp(a, 1, 2, 3);
    ExpectNear(Tp(a), {1, 2, 3});
    ExpectNear(Tlp(a), {-9, 2, 3});
    TpY(a, 7);
    ExpectNear(Tp(a), {1, 7, 3});
    // Only the named axes are replaced, so y keeps its 7.
    TpXz(a, 0, 0);
    ExpectNear(Tp(a), {0, 7, 0});
    // The D forms add: (0, 7, 0) becomes (1, 8, 1), and then -1 on y and 2 on z give (1, 7, 3).
    TpD(a, 1, 1, 1);
    TpDyz(a, -1, 2);
    ExpectNear(Tp(a), {1, 7, 3});
    // Local x = 0 puts the object at its parent's x, which is 10 in the world.
    TlpX(a, 0);
    ExpectNear(Tp(a), {10, 7, 3});
    TlpDx(a, 1);
    ExpectNear(Tlp(a), {1, 7, 3});

    Tls(a, 2, 2, 2);
    TlsDz(a, 1);
    ExpectNear(Tls(a), {2, 2, 3});
    // a10 has a scale of 1 and takes its world scale from a, through a1.
    ExpectNear(Ts(a10), {2, 2, 3});

    TleY(root, 90);
    ExpectNear(Tle(root), {0, 90, 0});
    // Root's yaw already gives a a world angle of 90. Adding 90 in world space makes 180, which
    // leaves 90 as its local angle.
    TeDy(a, 90);
    ExpectNear(Te(a), {0, 180, 0}, 1e-3f);
    ExpectNear(Tle(a), {0, 90, 0}, 1e-3f);
    ExpectSameRotation(Tr(a), Q::Euler(0, 180, 0));
    // With no local rotation left, a faces wherever root does, at 90 degrees.
    Tlr(a, Q::O);
    ExpectSameRotation(Tr(a), Q::Euler(0, 90, 0));
}

TEST_F(ExtensionsTest, TransformMathsTurnsAndMoves) {
    Tp(a, 0, 0, 0);
    // A yaw of 90 turns local +z into world +x, the mapping that the next lines follow in both
    // directions.
    Tr(a, Q::Euler(0, 90, 0));
    ExpectNear(TfDir(a, 0, 0, 1), V3::r);
    ExpectNear(TfInvDir(a, V3::r), V3::f);
    ExpectNear(TfPnt(a, 0, 0, 2), {2, 0, 0});
    ExpectNear(TfInvPnt(a, TfPnt(a, 1, 2, 3)), {1, 2, 3});
    // Scale tells vectors from directions: the unit vector below comes out 2 long, and the inverse
    // divides by 2 again.
    Tls(a, 2, 2, 2);
    ExpectNear(TfVec(a, 0, 0, 1), {2, 0, 0});
    ExpectNear(TfInvVec(a, {2, 0, 0}), {0, 0, 1});

    // The move is one unit even though a is scaled by 2, so own space here means orientation only.
    TfTra(a, 0, 0, 1);  // own space: forward is +x
    ExpectNear(Tp(a), {1, 0, 0});
    TfTra(a, 0, 0, 1, Space::World);
    ExpectNear(Tp(a), {1, 0, 1});
    b->transform()->setRotation(Q::Euler(0, -90, 0));
    TfTra(a, Vector3{0, 0, 1}, b->transform());  // along b's forward, -x
    // The step along -x takes (1, 0, 1) to (0, 0, 1); only the direction of b matters, not its
    // position.
    ExpectNear(Tp(a), {0, 0, 1});

    Tr(b, Q::O);
    TfRot(b, V3::u, 90);
    ExpectNear(b->transform()->forward(), V3::r);
    TfRot(b, 90, 0, 0);  // own x axis after the turn is world -z
    ExpectNear(b->transform()->forward(), V3::d);
    Tr(b, Q::O);
    TfRot(b, V3::f, 90, Space::World);
    // A quarter turn about world +z carries up to the left.
    ExpectNear(b->transform()->up(), V3::l);

    Tp(c, 1, 0, 0);
    TfRotAround(c, {0, 0, 0}, V3::u, 90);
    // Turning around a point moves the object as well: a yaw of 90 about the origin carries +x to
    // -z.
    ExpectNear(Tp(c), {0, 0, -1});
    TfLookAt(c, a->transform());
    ExpectNear(c->transform()->forward(), (Tp(a) - Tp(c)).normalized());
}

TEST_F(ExtensionsTest, RenderingColourTagsAndBodies) {
    auto* r = a->AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Material>(engine::ShaderKind::LitFlat, Col::red));
    a1->AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Material>(engine::ShaderKind::LitFlat, Col::blue));
    RenMatCol(a, Col::gold);
    EXPECT_EQ(RenMatCol(a), Col::gold);
    EXPECT_EQ(r->sharedMaterial()->color(), Col::gold)
        << "the renderer's own copy is what it draws";
    RenMatCol(a, "_EmissionColor", Col::white);
    EXPECT_EQ(RenMatCol(a, "_EmissionColor"), Col::white);
    EXPECT_EQ(RenMats(a).size(), 1u);
    EXPECT_EQ(RenMat(b), nullptr);
    auto mats = MatLisTransparent(a);
    ASSERT_EQ(mats.size(), 3u) << "Gca order: a's own, then a's and a1's";
    for (auto* m : mats) EXPECT_EQ(m->renderingMode(), RenderingMode::Transparent);

    EXPECT_EQ(UiCol(b, Col::pink), Col::pink);
    auto* img = b->AddComponent<engine::Image>();
    img->color = Col::teal;
    EXPECT_EQ(UiCol(b, Col::pink), Col::teal);

    c->setTag("Item");
    EXPECT_TRUE(Tag(c, "Item"));
    EXPECT_FALSE(Tag(c, "item"));

    auto* rb = c->AddComponent<engine::Rigidbody>();
    EXPECT_EQ(Rb(c), rb);
    RbConstraints(c, true, false, true, false, true, false);
    EXPECT_EQ(int(rb->constraints()), 2 + 8 + 32);
    struct Case {
        void (*apply)(GameObject*);
        int bits;
    } cases[] = {{[](GameObject* g) { RbFreezeAll(g); }, 126},
                 {[](GameObject* g) { RbFreezePos(g); }, 14},
                 {[](GameObject* g) { RbFreezeRot(g); }, 112},
                 {[](GameObject* g) { RbNone(g); }, 0}};
    for (const Case& k : cases) {
        k.apply(c);
        EXPECT_EQ(int(rb->constraints()), k.bits);
    }
    rb->setVelocity({1, 2, 3});
    RbV0(c);
    ExpectNear(rb->velocity(), {0, 0, 0});
    RbNoG(c);
    EXPECT_FALSE(rb->useGravity());
    RbUseG(c, true);
    EXPECT_TRUE(rb->useGravity());
}

TEST(ExtensionList, ListsAndArraysShareTheirMembers) {
    std::vector<std::string> l{"a", "b", "c"};
    std::array<int, 3> arr{1, 2, 3};
    // The number counts back from the end, with 0 as the last element.
    EXPECT_EQ(Last(l, 1), "b");
    EXPECT_EQ(Last(l), "c");
    // Indices wrap around in both directions: -1 is the last element, and 4 in an array of three
    // is index 1.
    EXPECT_EQ(RepIdx(l, -1), "c");
    EXPECT_EQ(RepIdx(arr, 4), 2);
    EXPECT_FALSE(IsEmpty(arr));
    EXPECT_TRUE(IsEmpty(std::vector<int>{}));
    // Changing the copy must leave the source list untouched.
    auto copy = Cln(l);
    copy[0] = "z";
    EXPECT_EQ(l[0], "a");

    std::vector<int> nums{1, 2};
    Add(nums, arr);
    EXPECT_EQ(nums, (std::vector<int>{1, 2, 1, 2, 3})) << "the list itself grows";
    // An array cannot grow, so this form returns a new list of 3 + 2 elements.
    auto joined = Add(arr, std::array<int, 2>{7, 8});
    EXPECT_EQ(joined.size(), 5u);
    EXPECT_EQ(joined[4], 8);
    EXPECT_EQ(TypeCast(arr, [](int i) { return i * 0.5f; })[2], 1.5f);
    // The extra parentheses keep the comma between the type arguments from splitting the macro's
    // own arguments.
    EXPECT_EQ((TypeCast<int, float>(nums)).size(), 5u);
    EXPECT_EQ(Join(arr, "-"), "1-2-3");

    engine::Runtime runtime;
    GameObject* go = GameObject::Create("g");
    std::vector<engine::Component*> comps{go->transform(), nullptr};
    auto asTf = TypeCast<engine::Component*, Transform*>(comps);
    EXPECT_EQ(asTf[0], go->transform());
    EXPECT_EQ(asTf[1], nullptr) << "nothing stays nothing";
    // The cast checks the real type of the object, so a transform asked for as a Rigidbody becomes
    // null.
    auto asRb = TypeCast<engine::Component*, engine::Rigidbody*>(comps);
    EXPECT_EQ(asRb[0], nullptr);
}

TEST(ExtensionList, TextListsDropMissingOnes) {
    std::vector<std::optional<std::string>> texts{"1", std::nullopt, "", " 2 3 ", "   "};
    EXPECT_EQ(RmvNull(texts), (std::vector<std::string>{"1", " 2 3 ", "   "}));
    EXPECT_EQ(RmvSpc(texts), (std::vector<std::string>{"1", "23", ""}))
        << "blank texts stay, emptied";
    EXPECT_EQ(RmvSpcStr(texts, ","), "1,23,");
    EXPECT_EQ(Parse(texts, [](const std::string& s) { return Cast::I(s); }),
              (std::vector<int>{1, 0, 0}));
}

TEST(ExtensionString, Members) {
    EXPECT_EQ(SubStr("abcdef", 2, 3), "cde");
    EXPECT_EQ(SubStr("abcdef", 4), "ef");
    // A start beyond the end gives an empty text instead of throwing, as std::string::substr
    // would.
    EXPECT_EQ(SubStr("abc", 5), "");
    // Starts at index 1 and leaves off the last 2 characters.
    EXPECT_EQ(SubStrLast("abcdef", 1, 2), "bcd");
    std::vector<std::string> arr{"Wood", "Gold"};
    EXPECT_TRUE(Contains("Gold", arr));
    EXPECT_FALSE(Contains("gold", arr));
    EXPECT_EQ(RmvWhiteSpace(" a b\t c\n"), "abc");
    EXPECT_EQ(RgxSplitWord("one, two;three"), (std::vector<std::string>{"one", "two", "three"}));
    // A run of colons matches as one separator, so no empty piece appears between 2 and 3.
    EXPECT_EQ(RgxSplit("1:2::3", ":+"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(RgxIsMatch("level 12", "[0-9]+"));
    EXPECT_EQ(RgxReplace("a.b.c", "\\.", "/"), "a/b/c");
    // The cast gives the null pointer a type, so that the overload for C strings is the one
    // called.
    EXPECT_TRUE(IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(IsNullOrEmpty(""));
    EXPECT_FALSE(IsNullOrEmpty(" "));
    EXPECT_TRUE(IsNullOrWhiteSpace(" \t"));
    EXPECT_TRUE(IsNullOrWhiteSpace(std::optional<std::string>{}));
    EXPECT_FALSE(IsNullOrWhiteSpace(" x "));
    EXPECT_EQ(RplStaEndWth("xabx", "x", "y"), "yaby");
    // The text does contain ab, but not at its start, so nothing is replaced.
    EXPECT_EQ(RplStaWth("xabx", "ab", "y"), "xabx");
    EXPECT_EQ(RplEndWth("xabx", "bx", "Q"), "xaQ");
}

TEST(ExtensionOther, NullAndDefault) {
    engine::Runtime runtime;
    GameObject* go = GameObject::Create("g");
    runtime.DestroyImmediate(go);
    // The pointer is only compared here, not followed.
    EXPECT_TRUE(NotNull(go)) << "a plain pointer test: the destroyed object still counts";
    EXPECT_TRUE(Null(static_cast<GameObject*>(nullptr)));
    EXPECT_TRUE(IsDefault(0));
    EXPECT_TRUE(IsDefault(Vector3{}));
    EXPECT_FALSE(IsDefault(Vector3{0, 1, 0}));
    EXPECT_TRUE(IsDefault(static_cast<GameObject*>(nullptr)));
    EXPECT_TRUE(IsDefault(std::string{}));
}

TEST(Cast, VectorsColoursAndText) {
    EXPECT_EQ(Cast::V2I(Vector3{1.9f, -1.9f, 5}), (Vector2Int{1, -1}));
    EXPECT_EQ(Cast::V2I(Vector2{1.9f, -1.9f}), (Vector2{1, -1}))
        << "of a 2-vector: still a 2-vector";
    EXPECT_EQ(Cast::V3(Vector2{1, 2}), (Vector3{1, 2, 0}));
    EXPECT_EQ(Cast::V3I(Vector4{1.5f, 2.5f, -3.5f, 9}), (Vector3Int{1, 2, -3}));
    EXPECT_EQ(Cast::V4(Vector3Int{1, 2, 3}), (Vector4{1, 2, 3, 0}));
    EXPECT_EQ(Cast::V2(Vector3Int{4, 5, 6}), (Vector2{4, 5}));
    EXPECT_EQ(Cast::Col(Cast::V4(Col::tomato)), Col::tomato);

    EXPECT_EQ(Cast::HexStr(Col::tomato), "#FF6347");
    EXPECT_EQ(Cast::HexStr(Color(1, 0, 0, 0.5f), true, false), "FF000080");
    EXPECT_EQ(Cast::HexCol("ff6347"), Col::tomato);
    EXPECT_EQ(Cast::HexCol("#FF634780").a, 128 / 255.0f);
    EXPECT_EQ(Cast::HexCol("#FF634"), Col::clear);
    EXPECT_EQ(Cast::HexCol("zz"), Col::clear);
    EXPECT_EQ(Cast::HexCol("#FF63471"), Col::clear)
        << "seven digits pass the pattern but are no colour";

    EXPECT_EQ(Cast::I(" 42 "), 42);
    EXPECT_EQ(Cast::I("+7"), 7);
    EXPECT_EQ(Cast::I("4x"), 0);
    EXPECT_EQ(Cast::I(""), 0);
    EXPECT_FLOAT_EQ(Cast::F("-2.5"), -2.5f);
    EXPECT_FLOAT_EQ(Cast::F("2.5.1"), 0);
    EXPECT_EQ(Cast::Sign(false), -1);
    EXPECT_EQ(Cast::I(true), 1);
    EXPECT_EQ(Cast::Sign(0), 1);
    EXPECT_EQ(Cast::Sign(-3), -1);
    EXPECT_EQ(Cast::Sign(-0.0f), 1);
    EXPECT_EQ(Cast::I(-2.9f), -2);
    EXPECT_EQ(Cast::Str(std::vector<int>{1, 2}, "; "), "1; 2");
    EXPECT_EQ(Cast::Lis(std::array<int, 2>{3, 4}), (std::vector<int>{3, 4}));

    engine::Runtime runtime;
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform(), false);
    parent->transform()->setPosition({1, 0, 0});
    parent->transform()->setLocalScale({2, 2, 2});
    child->transform()->setLocalPosition({0, 1, 0});
    Tf self = Cast::Tf(child->transform(), Space::Self),
       world = Cast::Tf(child->transform(), Space::World);
    ExpectNear(self.t, {0, 1, 0});
    ExpectNear(world.t, {1, 2, 0});
    ExpectNear(self.s, {1, 1, 1});
    ExpectNear(world.s, {2, 2, 2});
}
