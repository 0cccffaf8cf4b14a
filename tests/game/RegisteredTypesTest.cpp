// Type names, execution orders and enum names are read from the field registry: a class
// never spells them itself, so a registration moved or renamed shows up here.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "game/Boot.h"
#include "game/enums/Data.h"

using namespace engine;

namespace {

// It sits in the unnamed namespace, so Boot cannot register it and the renaming test has the
// registration to itself.
class Clock : public Component {};

class RegisteredTypes : public ::testing::Test {
protected:
    void SetUp() override { Boot::RegisterTypes(); }

    // Members are destroyed in reverse order, so the scene and the objects in it go first, while
    // the runtime still exists.
    Runtime runtime;
    Scene staging{"Staging", false};  // not running: nothing wakes, only the registry is read
};

TEST_F(RegisteredTypes, EveryComponentNamesItselfAndTakesItsOrderFromItsRegistration) {
    GameObject* holder = GameObject::Create("Holder", &staging);
    bool sawComponent = false;
    for (const TypeInfo* type : TypeRegistry::All()) {
        // Creation by name needs a component type that can be built, so other registered types are
        // passed over.
        if (!type->isComponent() || !type->creatable()) continue;
        SCOPED_TRACE(type->name());
        sawComponent = true;
        std::string error;
        Component* c = TypeRegistry::AddComponent(*holder, type->name(), &error);
        ASSERT_NE(c, nullptr) << error;
        EXPECT_EQ(c->typeName(), type->name());
        EXPECT_EQ(TypeRegistry::Of(*c), type) << "the instance is of the registered type itself";
        // A type registered without an order counts as 0, the same as one registered with 0
        // explicitly.
        EXPECT_EQ(Runtime::ExecutionOrderOf(*c), type->executionOrder().value_or(0));
    }
    // Without this the test would pass on an empty registry, because the loop would check nothing.
    EXPECT_TRUE(sawComponent);
}

// The orders the game's start relies on survive wherever the registrations live.
TEST_F(RegisteredTypes, TheOrdersTheGameReliesOnAreRegistered) {
    struct Case {
        const char* type;
        int order;
    };
    for (const Case& c : {Case{"GameController", 100}, Case{"Animator", 10000},
                          Case{"EventManager", 0}, Case{"Rigidbody", 0}, Case{"Text", 0}}) {
        SCOPED_TRACE(c.type);
        const TypeInfo* type = TypeRegistry::Find(c.type);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->executionOrder().value_or(0), c.order);
    }
}

TEST_F(RegisteredTypes, RegisteringAgainRenamesAndReordersNewInstances) {
    TypeRegistry::Register<Clock>("Clock").Order(7);
    Component* first = GameObject::Create("A", &staging)->AddComponent<Clock>();
    EXPECT_STREQ(first->typeName(), "Clock");
    EXPECT_EQ(Runtime::ExecutionOrderOf(*first), 7);

    TypeRegistry::Register<Clock>("Timer").Order(-3);
    Component* second = GameObject::Create("B", &staging)->AddComponent<Clock>();
    EXPECT_STREQ(second->typeName(), "Timer");
    EXPECT_STREQ(first->typeName(), "Timer") << "the name is looked up, not kept";
    EXPECT_EQ(Runtime::ExecutionOrderOf(*second), -3);
    EXPECT_EQ(Runtime::ExecutionOrderOf(*first), 7)
        << "an order is taken when the component is added";
    EXPECT_EQ(TypeRegistry::Find("Clock"), nullptr);
}

TEST_F(RegisteredTypes, TheDataKeyNamesAreTheRegisteredEnumNames) {
    const EnumInfo* names = TypeRegistry::EnumOf(typeid(Data));
    ASSERT_NE(names, nullptr);
    // Equal sizes, together with the check of each key in both directions, mean the registry holds
    // no name that AllData lacks.
    ASSERT_EQ(names->values.size(), AllData().size());
    for (Data key : AllData()) {
        const std::string* registered = names->NameOf(int(key));
        ASSERT_NE(registered, nullptr) << int(key);
        EXPECT_EQ(*registered, DataName(key));
        EXPECT_EQ(names->ValueOf(DataName(key)), int(key));
    }
    EXPECT_EQ(DataName(Data::PlayerSpeedLvl), "PlayerSpeedLvl");
    EXPECT_EQ(DataName(Data(kDataCount)), "");
}

}  // namespace
