/*
 * Checks how a Transform combines its local placement with its parent's, and how parenting changes
 * paths, sibling order and scene membership. The fixture supplies two separate roots, which tests
 * link with SetParent as needed; world values are compared within a small tolerance.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    // Declared before the two transforms, whose initializers create objects in it.
    Runtime runtime;
    Transform* parent = GameObject::Create("parent")->transform();
    Transform* child = GameObject::Create("child")->transform();
};

}  // namespace

TEST_F(TransformTest, ChildFollowsParentPlacement) {
    parent->setPosition({10, 0, 0});
    parent->setRotation(Quaternion::Euler(0, 90, 0));
    parent->setLocalScale({2, 2, 2});
    child->SetParent(parent, false);
    child->setLocalPosition({0, 0, 1});
    // Scale, then turn, then shift: (0, 0, 1) doubles to (0, 0, 2), the 90 degree turn about y
    // makes it (2, 0, 0), and the parent's position adds 10 to x.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});
    parent->setPosition({0, 5, 0});
    ExpectNear(child->position(), {2, 5, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementWhenAsked) {
    parent->setPosition({1, 2, 3});
    parent->setRotation(Quaternion::Euler(0, 45, 0));
    child->setPosition({5, 5, 5});
    child->SetParent(parent, true);
    ExpectNear(child->position(), {5, 5, 5});
    child->SetParent(nullptr, true);
    ExpectNear(child->position(), {5, 5, 5});
    // Without a parent, local and world position are the same.
    ExpectNear(child->localPosition(), {5, 5, 5});
}

TEST_F(TransformTest, FindsChildrenByNameAndPathInOrder) {
    child->SetParent(parent);
    Transform* grand = GameObject::Create("grand")->transform();
    grand->SetParent(child);
    Transform* second = GameObject::Create("second")->transform();
    second->SetParent(parent);
    EXPECT_EQ(parent->Find("child"), child);
    EXPECT_EQ(parent->Find("child/grand"), grand);
    // Find goes down one level per path part and does not search deeper, so grand needs its path
    // through child.
    EXPECT_EQ(parent->Find("grand"), nullptr);
    EXPECT_EQ(parent->Find("child/nope"), nullptr);
    EXPECT_EQ(parent->GetChild(1), second);
    second->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), second);
    EXPECT_EQ(child->GetSiblingIndex(), 1);
    EXPECT_EQ(runtime.activeScene().FindByPath("parent/child/grand"), grand->gameObject());
}

TEST_F(TransformTest, ParentingIntoAPersistentObjectMovesTheSubtree) {
    DontDestroyOnLoad(parent->gameObject());
    child->SetParent(parent);
    EXPECT_EQ(child->gameObject()->scene(), &runtime.persistentScene());
}

TEST_F(TransformTest, RefusesCycles) {
    child->SetParent(parent);
    // child is already below parent, so the call is refused and parent stays a root.
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(TransformTest, DirectionAndVectorConversions) {
    parent->setRotation(Quaternion::Euler(0, 90, 0));
    parent->setLocalScale({3, 3, 3});
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    // A vector takes the scale of 3 along with the turn, a direction the turn alone.
    ExpectNear(parent->TransformVector({0, 0, 1}), {3, 0, 0});
    ExpectNear(parent->InverseTransformVector({3, 0, 0}), {0, 0, 1});
    ExpectNear(parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
}
