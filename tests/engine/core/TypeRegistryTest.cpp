#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "ContentTypes.h"
#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

using namespace contenttest;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Registered by a single test, which can replace its fields without touching the shared test
// types.
struct Local {
    int a = 0;
    int b = 0;
};

class TypeRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Assets::SetContentRoot(FixtureRoot());
        k = GameObject::Create("Cook")->AddComponent<Kitchen>();
    }
    // The content root is static and outlasts the fixture, so it is set back for the tests that
    // follow.
    void TearDown() override { Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content"); }

    Runtime runtime;
    Kitchen* k = nullptr;
};

// Numbers compared with a tolerance: rotations come back through Euler angles.
bool Near(const json& a, const json& b) {
    // Numbers come first because the type check below would tell an integer 1 from a float 1.0,
    // which count as equal here.
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) < 1e-3;
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        // The sizes are already known to be equal, so finding a's keys in b is enough to show that
        // both have the same ones.
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !Near(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

}  // namespace

TEST_F(TypeRegistryTest, TypedGetAndSetByNameCheckTheType) {
    EXPECT_TRUE(TypeRegistry::SetField(k, "i", 5));
    EXPECT_EQ(k->i, 5);
    EXPECT_EQ(TypeRegistry::GetField<int>(k, "i"), 5);
    EXPECT_TRUE(TypeRegistry::SetField(*k, "speed", 2.5f)) << "a base type's field";
    EXPECT_EQ(k->speed, 2.5f);
    EXPECT_TRUE(TypeRegistry::SetField(k, "s", "text")) << "a string literal sets a string field";
    EXPECT_EQ(k->s, "text");
    EXPECT_TRUE(TypeRegistry::SetField(k, "level", 4));
    EXPECT_EQ(k->level(), 4);
    EXPECT_EQ(k->levelSets, 1) << "through the setter";
    EXPECT_EQ(TypeRegistry::GetField<int>(k, "doubled"), 8);
    EXPECT_TRUE(TypeRegistry::SetField(k, "target", Ref<GameObject>(k->gameObject())));
    EXPECT_EQ(k->target.get(), k->gameObject());

    EXPECT_FALSE(TypeRegistry::SetField(k, "i", 5.0f)) << "a float is not an int";
    EXPECT_FALSE(TypeRegistry::SetField(k, "speed", 2.0)) << "a double is not a float";
    EXPECT_FALSE(TypeRegistry::SetField(k, "nope", 1));
    EXPECT_FALSE(TypeRegistry::SetField(k, "doubled", 1)) << "read-only";
    EXPECT_EQ(k->i, 5);
    EXPECT_EQ(TypeRegistry::GetField<float>(k, "i"), std::nullopt);
    EXPECT_EQ(TypeRegistry::GetField<int>(k, "nope"), std::nullopt);
    Kitchen* none = nullptr;
    EXPECT_FALSE(TypeRegistry::SetField(none, "i", 1));

    Stranger* stranger = k->gameObject()->AddComponent<Stranger>();
    EXPECT_FALSE(TypeRegistry::SetField(stranger, "enabled", true))
        << "an unregistered type has no fields";

    Stage stage;
    EXPECT_TRUE(TypeRegistry::SetField(stage, "hp", 3)) << "plain records work the same way";
    EXPECT_EQ(stage.hp, 3);
    EXPECT_EQ(TypeRegistry::GetField<std::string>(stage, "name"), "");
}

TEST_F(TypeRegistryTest, TypeNamesAndFieldOrder) {
    EXPECT_STREQ(k->typeName(), "Kitchen");
    EXPECT_STREQ(k->transform()->typeName(), "Transform");
    EXPECT_STREQ(k->gameObject()->AddComponent<Stranger>()->typeName(), "");
    EXPECT_EQ(TypeRegistry::Find("Kitchen"), TypeRegistry::Of<Kitchen>());
    EXPECT_EQ(TypeRegistry::Of<Kitchen>()->base(), TypeRegistry::Of<Mover>());

    auto fields = TypeRegistry::Fields(*k);
    ASSERT_GE(fields.size(), 3u);
    // Mover's speed leads although Kitchen is the type asked for; Kitchen's own fields follow,
    // from b to doubled.
    EXPECT_EQ(fields[0].field->name(), "speed") << "base fields first";
    EXPECT_EQ(fields[1].field->name(), "b");
    EXPECT_EQ(fields.back().field->name(), "doubled");
    EXPECT_TRUE(fields.back().field->readOnly());
    EXPECT_EQ(TypeRegistry::Locate(*k, "stages").field->type().name(), "List<Stage>");
    EXPECT_EQ(TypeRegistry::Locate(*k, "other").field->type().name(), "Ref<Kitchen>");
    EXPECT_EQ(TypeRegistry::Locate(*k, "fruit").field->type().kind, ValueKind::Enum);
    EXPECT_EQ(TypeRegistry::Locate(*k, "wave").field->type().name(), "Asset<Wave>");
}

TEST_F(TypeRegistryTest, TextAndJsonAccessForThePanel) {
    std::string error;
    EXPECT_TRUE(TypeRegistry::SetFieldText(*k, "fruit", "Pear", &error)) << error;
    EXPECT_EQ(k->fruit, Fruit::Pear);
    EXPECT_EQ(TypeRegistry::GetFieldText(*k, "fruit"), "Pear");
    EXPECT_TRUE(TypeRegistry::SetFieldText(*k, "s", "two words"));
    EXPECT_EQ(TypeRegistry::GetFieldText(*k, "s"), "two words");
    EXPECT_TRUE(TypeRegistry::SetFieldText(*k, "v3", "[1, 2.5, -3]"));
    EXPECT_EQ(k->v3, Vector3(1, 2.5f, -3));
    EXPECT_EQ(TypeRegistry::GetFieldText(*k, "v3"), "[1.0,2.5,-3.0]");

    k->i = 4;
    EXPECT_FALSE(TypeRegistry::SetFieldText(*k, "i", "many", &error));
    EXPECT_THAT(error, HasSubstr("expected an integer"));
    EXPECT_EQ(k->i, 4) << "a failed set leaves the field alone";
    EXPECT_FALSE(TypeRegistry::SetFieldText(*k, "stage", R"({"hp": 1, "lives": 2})", &error));
    EXPECT_THAT(error, HasSubstr("stage.lives"));
    EXPECT_EQ(k->stage.hp, 0) << "a record is set whole or not at all";
    EXPECT_FALSE(TypeRegistry::SetFieldText(*k, "nope", "1", &error));
    EXPECT_THAT(error, HasSubstr("unknown field"));

    // References by path in the loaded scenes, assets by path.
    GameObject* shelf = GameObject::Create("Shelf");
    GameObject::Create("Jar")->transform()->SetParent(shelf->transform(), false);
    EXPECT_TRUE(TypeRegistry::SetFieldJson(*k, "pivot", {{"ref", "Shelf/Jar"}}, &error)) << error;
    EXPECT_EQ(k->pivot, shelf->transform()->Find("Jar"));
    EXPECT_EQ(*TypeRegistry::GetFieldJson(*k, "pivot"),
              json({{"ref", "Shelf/Jar"}, {"component", "Transform"}}));
    EXPECT_TRUE(TypeRegistry::SetFieldJson(*k, "prefab", {{"asset", "Units/Shield"}}, &error))
        << error;
    EXPECT_EQ(*TypeRegistry::GetFieldJson(*k, "prefab"), json({{"asset", "Units/Shield"}}));
    EXPECT_FALSE(TypeRegistry::SetFieldJson(*k, "target", {{"ref", "Nobody"}}, &error));
    EXPECT_THAT(error, HasSubstr("no object 'Nobody'"));
}

TEST_F(TypeRegistryTest, EveryFieldSurvivesAWriteAndReadBack) {
    Assets::InstallSceneLoader(runtime);
    ASSERT_TRUE(runtime.LoadSceneNow("AllKinds"));
    Kitchen* src = runtime.activeScene().FindByPath("Pantry")->GetComponent<Kitchen>();
    Kitchen* dst = GameObject::Create("Copy")->AddComponent<Kitchen>();
    for (const auto& slot : TypeRegistry::Fields(*src)) {
        if (slot.field->readOnly()) continue;
        SCOPED_TRACE(slot.field->name());
        json written = *TypeRegistry::GetFieldJson(*src, slot.field->name());
        std::string error;
        ASSERT_TRUE(TypeRegistry::SetFieldJson(*dst, slot.field->name(), written, &error))
            << error << " " << written;
        EXPECT_TRUE(Near(*TypeRegistry::GetFieldJson(*dst, slot.field->name()), written))
            << written;
    }
    EXPECT_EQ(dst->other.get(), src->other.get());
    EXPECT_EQ(dst->wave, src->wave);
    EXPECT_THAT(dst->flags, ElementsAre(true, false, true));
    EXPECT_EQ(dst->color, src->color);
}

TEST_F(TypeRegistryTest, RegistrationSetsOrderFactoryAndCanBeRepeated) {
    auto* bird = k->gameObject()->AddComponent<EarlyBird>();
    EXPECT_EQ(Runtime::ExecutionOrderOf(*bird), -5);
    EXPECT_EQ(TypeRegistry::Of<EarlyBird>()->executionOrder(), -5);

    std::string error;
    Component* added = TypeRegistry::AddComponent(*k->gameObject(), "Probe", &error);
    ASSERT_NE(added, nullptr) << error;
    EXPECT_NE(dynamic_cast<Probe*>(added), nullptr);
    // Transform is a known type, so it is refused with a message of its own, unlike the unknown
    // Nope.
    EXPECT_EQ(TypeRegistry::AddComponent(*k->gameObject(), "Transform", &error), nullptr);
    EXPECT_THAT(error, HasSubstr("cannot be added"));
    EXPECT_EQ(TypeRegistry::AddComponent(*k->gameObject(), "Nope", &error), nullptr);
    EXPECT_THAT(error, HasSubstr("unknown component type"));

    TypeRegistry::Register<Local>("Local").Field("a", &Local::a);
    // The second registration names b alone, which is why setting a fails afterwards.
    TypeRegistry::Register<Local>("Local").Field("b", &Local::b);
    Local l;
    EXPECT_FALSE(TypeRegistry::SetField(l, "a", 1)) << "registering again replaces the fields";
    EXPECT_TRUE(TypeRegistry::SetField(l, "b", 1));
}
