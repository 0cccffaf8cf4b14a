#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentTypes.h"
#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"

using namespace contenttest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Kind = ContentError::Kind;

namespace {

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types have to be registered before loading, since content names them as text.
        RegisterTestTypes();
        Assets::SetContentRoot(FixtureRoot());
        // A static count of Awake calls, so each test has to start it from 0.
        Probe::awakes = 0;
    }
    void TearDown() override { Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content"); }

    // Null when the path is missing; a caller that goes straight on to GetComponent relies on the
    // fixture content holding the object.
    static GameObject* At(Scene& s, const char* path) { return s.FindByPath(path); }
};

std::vector<std::string> Names(const std::vector<GameObject*>& v) {
    std::vector<std::string> out;
    for (auto* go : v) out.push_back(go->name());
    return out;
}

}  // namespace

TEST_F(ContentTest, EveryFieldKindIsReadFromContent) {
    Scene scene("AllKinds", false);
    ContentError error;
    ASSERT_TRUE(Assets::LoadScene("AllKinds", scene, &error)) << error.text();
    auto* k = At(scene, "Pantry")->GetComponent<Kitchen>();
    ASSERT_NE(k, nullptr);
    GameObject* shelf = At(scene, "Shelf");
    GameObject* jar = At(scene, "Shelf/Jar");

    EXPECT_FLOAT_EQ(k->speed, 4.5f) << "a base type's field";
    EXPECT_TRUE(k->b);
    EXPECT_EQ(k->i, -12);
    EXPECT_FLOAT_EQ(k->f, 1.25f);
    EXPECT_DOUBLE_EQ(k->d, 2.5e10);
    EXPECT_EQ(k->s, "salt");
    EXPECT_EQ(k->fruit, Fruit::Plum);
    EXPECT_EQ(k->v2, Vector2(1, 2));
    EXPECT_EQ(k->v3, Vector3(1, 2, 3));
    EXPECT_EQ(k->v4, Vector4(1, 2, 3, 4));
    EXPECT_EQ(k->i2, Vector2Int(5, -6));
    EXPECT_EQ(k->i3, Vector3Int(7, 8, 9));
    EXPECT_NEAR(Quaternion::Angle(k->q, Quaternion::Euler(0, 90, 0)), 0, 1e-3)
        << "three numbers are Euler angles";
    EXPECT_FLOAT_EQ(k->color.r, 1);
    EXPECT_FLOAT_EQ(k->color.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(k->color.b, 0);
    EXPECT_FLOAT_EQ(k->color.a, 64 / 255.0f);
    EXPECT_EQ(k->small, 255);
    EXPECT_THAT(k->ints, ElementsAre(3, 1, 2));
    EXPECT_THAT(k->words, ElementsAre("a", "b"));
    EXPECT_THAT(k->fruits, ElementsAre(Fruit::Pear, Fruit::Apple));
    EXPECT_THAT(k->flags, ElementsAre(true, false, true));

    EXPECT_EQ(k->target.get(), jar);
    EXPECT_EQ(k->pivot, shelf->transform());
    EXPECT_EQ(k->other.get(), jar->GetComponent<Kitchen>());
    ASSERT_EQ(k->targets.size(), 2u);
    EXPECT_EQ(k->targets[0].get(), shelf);
    EXPECT_EQ(k->targets[1].get(), At(scene, "Pantry")) << "an object may refer to itself";

    GameObject* shield = Assets::Load<GameObject>("Units/Shield");
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(k->prefab, shield);
    EXPECT_EQ(k->probePrefab.get(), shield->GetComponent<Probe>())
        << "a prefab asset read as one of its components";
    Wave* wave = Assets::Load<Wave>("Waves/First");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(k->wave, wave);
    EXPECT_EQ(k->sharedWave.get(), wave);
    EXPECT_EQ(wave->count, 3);
    EXPECT_FLOAT_EQ(wave->delay, 0.5f);
    EXPECT_THAT(wave->fruits, ElementsAre(Fruit::Pear, Fruit::Plum));
    EXPECT_EQ(wave->prefab, shield) << "a data asset refers to a prefab";

    EXPECT_EQ(k->stage.name, "one");
    EXPECT_EQ(k->stage.hp, 10);
    EXPECT_EQ(k->stage.marker.get(), shelf);
    EXPECT_THAT(k->stage.points, ElementsAre(Vector3(0, 0, 1)));
    ASSERT_EQ(k->stages.size(), 2u);
    EXPECT_EQ(k->stages[0].name, "a");
    EXPECT_EQ(k->stages[1].hp, 2);

    EXPECT_EQ(k->level(), 3);
    EXPECT_EQ(k->levelSets, 1) << "a property is set through its setter, once";

    auto* jk = jar->GetComponent<Kitchen>();
    EXPECT_NEAR(Quaternion::Angle(jk->q, Quaternion::Euler(0, 0, 90)), 0, 1e-3)
        << "four numbers are x, y, z, w";
    EXPECT_EQ(jk->color, Color(0.5f, 0.25f, 1, 1));
}

TEST_F(ContentTest, SceneLoadedThroughTheRuntimeWakesWithEverythingInPlace) {
    Runtime runtime;
    Assets::InstallSceneLoader(runtime);
    runtime.LoadScene("Town");
    runtime.RunFrame(1.0f / 60);
    Scene& scene = runtime.activeScene();
    EXPECT_EQ(scene.name(), "Town");

    auto* mayor = At(scene, "Mayor")->GetComponent<Probe>();
    EXPECT_TRUE(mayor->awake);
    EXPECT_EQ(mayor->label, "mayor");
    EXPECT_TRUE(mayor->targetHadKitchen) << "fields are set before Awake";
    EXPECT_TRUE(mayor->targetWasRunning);
    EXPECT_TRUE(mayor->sceneHadKitchen) << "Awake sees objects listed later in the file";

    GameObject* hall = At(scene, "Hall");
    EXPECT_EQ(hall->tag(), "Building");
    EXPECT_EQ(hall->layer(), 10);
    Transform* clock = hall->transform()->Find("Clock");
    ASSERT_NE(clock, nullptr);
    Vector3 p = clock->position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 6, 1e-4) << "the parent's scale applies";
    EXPECT_NEAR(p.z, 10, 1e-4);
    auto* ck = clock->gameObject()->GetComponent<Kitchen>();
    EXPECT_EQ(ck->i, 12);
    EXPECT_EQ(ck->other.get(), ck);

    // A prefab placed in the scene, with overrides and an extra child.
    GameObject* well = At(scene, "Well");
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->transform()->position(), Vector3(5, 0, 0));
    auto* wk = well->GetComponent<Kitchen>();
    EXPECT_EQ(wk->s, "well");
    EXPECT_EQ(wk->i, 3) << "values not overridden come from the prefab";
    EXPECT_EQ(wk->target.get(), hall);
    EXPECT_EQ(well->GetComponents<Kitchen>().size(), 1u)
        << "an entry of a type the prefab has changes that component";
    EXPECT_NE(well->transform()->Find("Boss"), nullptr);
    EXPECT_NE(well->transform()->Find("Bucket"), nullptr);
    EXPECT_TRUE(well->GetComponent<Probe>()->awake);
    EXPECT_EQ(Assets::Load<Kitchen>("Units/Shield")->s, "shield") << "the template is untouched";

    GameObject* asleep = At(scene, "Asleep");
    EXPECT_FALSE(asleep->activeSelf());
    EXPECT_FALSE(asleep->GetComponent<Probe>()->awake);
    EXPECT_FALSE(asleep->GetComponent<EarlyBird>()->enabled());
    EXPECT_EQ(Probe::awakes, 2) << "the mayor and the well; templates never wake";
}

TEST_F(ContentTest, PrefabsAreCachedTemplatesThatNeverWake) {
    GameObject* a = Assets::Load<GameObject>("Units/Soldier");
    ASSERT_NE(a, nullptr);
    // The second load is answered from the cache with the same pointer, so a change made through
    // one would show in the other.
    EXPECT_EQ(Assets::Load<GameObject>("Units/Soldier"), a);
    EXPECT_FALSE(a->scene()->running());
    EXPECT_EQ(Probe::awakes, 0);
    EXPECT_EQ(Assets::PathOf(a), "Units/Soldier");
    // Clear drops the cached assets, so a is not used again. The new pointer isn't compared with
    // the old one, since an address may be used a second time.
    Assets::Clear();
    GameObject* b = Assets::Load<GameObject>("Units/Soldier");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "Soldier");
}

TEST_F(ContentTest, LoadAllReadsAFolderInPathOrderAndFiltersByType) {
    auto all = Assets::LoadAll<GameObject>("Props");
    EXPECT_THAT(Names(all), ElementsAre("Barrel", "Crate", "Big"))
        << "Props/Barrel < Props/Crate < Props/Rocks/Big";
    EXPECT_EQ(Assets::LoadAll<GameObject>("Props"), all);
    auto probes = Assets::LoadAll<Probe>("Props");
    ASSERT_EQ(probes.size(), 2u) << "prefabs without the component are not among them";
    EXPECT_EQ(probes[0]->label, "Barrel");
    EXPECT_EQ(probes[1]->label, "Crate");
    auto waves = Assets::LoadAll<Wave>("Props");
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0]->count, 4);
    EXPECT_EQ(Assets::Load<Wave>("Props/AWave"), waves[0]);
}

TEST_F(ContentTest, EachContentErrorNamesFileObjectAndField) {
    struct Case {
        const char* scene;
        Kind kind;
        const char* file;
        const char* object;
        const char* component;
        const char* field;
        const char* says;
    };
    const Case cases[] = {
        {"errors/UnknownType", Kind::UnknownType, "scenes/errors/UnknownType.json", "Root/Child",
         "Spaceship", "", "unknown component type 'Spaceship'"},
        {"errors/UnknownField", Kind::UnknownField, "scenes/errors/UnknownField.json", "Player",
         "Kitchen", "hitpoints", "Kitchen has no field 'hitpoints'"},
        {"errors/WrongType", Kind::BadValue, "scenes/errors/WrongType.json", "Player", "Kitchen",
         "i", "expected an integer, got a string \"ten\""},
        {"errors/WrongListElement", Kind::BadValue, "scenes/errors/WrongListElement.json", "B/C",
         "Kitchen", "ints[2]", "expected an integer"},
        {"errors/WrongNestedField", Kind::BadValue, "scenes/errors/WrongNestedField.json", "Player",
         "Kitchen", "stages[1].hp", "expected an integer, got a boolean"},
        {"errors/UnknownNestedField", Kind::UnknownField, "scenes/errors/UnknownNestedField.json",
         "Player", "Kitchen", "stage.lives", "Stage has no field 'lives'"},
        {"errors/BadEnum", Kind::BadValue, "scenes/errors/BadEnum.json", "Player", "Kitchen",
         "fruit", "'Banana' is not a value of Fruit (Apple, Pear, Plum)"},
        {"errors/OutOfRange", Kind::BadValue, "scenes/errors/OutOfRange.json", "Player", "Kitchen",
         "small", "out of range"},
        {"errors/MissingRef", Kind::MissingReference, "scenes/errors/MissingRef.json", "Player",
         "Kitchen", "target", "no object 'Canvas/HUD/Coins' in this file"},
        {"errors/MissingRefComponent", Kind::MissingReference,
         "scenes/errors/MissingRefComponent.json", "Player", "Kitchen", "other",
         "'Enemy' has no Kitchen component"},
        {"errors/MissingAsset", Kind::MissingAsset, "scenes/errors/MissingAsset.json", "Player",
         "Kitchen", "prefab", "missing asset 'FX/Nothing'"},
        {"errors/MissingPrefabInstance", Kind::MissingAsset,
         "scenes/errors/MissingPrefabInstance.json", "Trees/Pine", "", "prefab",
         "missing asset 'Trees/Pine'"},
        {"errors/WrongAssetType", Kind::WrongAssetType, "scenes/errors/WrongAssetType.json",
         "Player", "Kitchen", "wave", "asset 'Units/Shield' is a Prefab, not a Wave"},
        {"errors/Malformed", Kind::Malformed, "scenes/errors/Malformed.json", "", "", "",
         "line 3, column"},
        {"errors/BadLayer", Kind::BadValue, "scenes/errors/BadLayer.json", "Player", "", "layer",
         "layer 0 to 31"},
        {"errors/UnknownKey", Kind::Malformed, "scenes/errors/UnknownKey.json", "Player", "",
         "compnents", "unknown key"},
        {"errors/ReadOnly", Kind::BadValue, "scenes/errors/ReadOnly.json", "Player", "Kitchen",
         "doubled", "read-only"},
        {"errors/AddTransform", Kind::BadValue, "scenes/errors/AddTransform.json", "Player",
         "Transform", "localScale", "expected a list of 3 numbers"},
        // The fault is inside the prefab the scene needs: that file is named, and who needed it.
        {"errors/BrokenNested", Kind::BadValue, "resources/Broken/BadField.json", "Broken/Part",
         "Kitchen", "speed",
         "needed by scenes/errors/BrokenNested.json, object 'Player', component Kitchen, field "
         "'prefab'"},
        {"errors/NoSuchScene", Kind::MissingFile, "scenes/errors/NoSuchScene.json", "", "", "",
         "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ErrorLog log;
        Scene into("into", false);
        ContentError e;
        EXPECT_FALSE(Assets::LoadScene(c.scene, into, &e));
        EXPECT_EQ(e.kind, c.kind) << ContentErrorKindName(e.kind) << ": " << e.text();
        EXPECT_EQ(e.file, c.file);
        EXPECT_EQ(e.object, c.object);
        EXPECT_EQ(e.component, c.component);
        EXPECT_EQ(e.field, c.field);
        EXPECT_THAT(e.message, HasSubstr(c.says));
        EXPECT_THAT(log.lines, ElementsAre(e.text())) << "one logged error per failed load";
        EXPECT_TRUE(into.objects().empty()) << "nothing half-loaded";
        Assets::Clear();
    }
}

TEST_F(ContentTest, AssetErrorsAreReportedOnceAndCached) {
    struct Case {
        const char* path;
        Kind kind;
        const char* file;
        const char* field;
        const char* says;
    };
    const Case cases[] = {
        {"Cycle/Self", Kind::BadValue, "resources/Cycle/Self.json", "", "refers back to itself"},
        {"Broken/NoType", Kind::Malformed, "resources/Broken/NoType.json", "type",
         "needs a \"type\""},
        {"FX/Nothing", Kind::MissingFile, "resources/FX/Nothing.json", "", "no such file"},
        {"../scenes/Town", Kind::MissingAsset, "resources/../scenes/Town.json", "",
         "bad asset path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ErrorLog log;
        EXPECT_EQ(Assets::Load<GameObject>(c.path), nullptr);
        EXPECT_EQ(Assets::Load<GameObject>(c.path), nullptr);
        const ContentError& e = Assets::lastError();
        EXPECT_EQ(e.kind, c.kind) << e.text();
        EXPECT_EQ(e.file, c.file);
        EXPECT_EQ(e.field, c.field);
        EXPECT_THAT(e.message, HasSubstr(c.says));
        EXPECT_EQ(log.lines.size(), 1u)
            << "a broken asset is reported once however often it is asked for";
    }
    ErrorLog log;
    EXPECT_EQ(Assets::Load<Wave>("Units/Shield"), nullptr);
    EXPECT_EQ(Assets::lastError().kind, Kind::WrongAssetType);
    EXPECT_EQ(Assets::Load<Stranger>("Units/Shield"), nullptr);
    EXPECT_THAT(Assets::lastError().message, HasSubstr("has no"));
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(ContentTest, AFailedSceneLoadLeavesAnEmptySceneAndTheNextLoadWorks) {
    Runtime runtime;
    Assets::InstallSceneLoader(runtime);
    // Loads at once, without waiting for a frame, so there are objects that the failed load has to
    // clear away.
    ASSERT_TRUE(runtime.LoadSceneNow("Town"));
    // Set up after the good load, so the single line counted below comes from the failed one.
    ErrorLog log;
    runtime.LoadScene("errors/MissingRef");
    runtime.RunFrame(1.0f / 60);
    // The broken scene becomes active under its own name but empty; Town's objects are not kept as
    // a fallback.
    EXPECT_EQ(runtime.activeScene().name(), "errors/MissingRef");
    EXPECT_TRUE(runtime.activeScene().objects().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("scenes/errors/MissingRef.json"));
    EXPECT_THAT(log.lines[0], HasSubstr("field 'target'"));
    runtime.LoadScene("Town");
    runtime.RunFrame(1.0f / 60);
    EXPECT_NE(runtime.activeScene().FindByPath("Hall/Clock"), nullptr);
}
