// Singleton access: found in the scene, created when missing (and kept across loads), found
// again in a reloaded scene; and the A accessors over them.
#include <gtest/gtest.h>

#include <functional>

#include "GameTestKit.h"
#include "engine/core/Transform.h"
#include "game/base/A.h"

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using gametest::TempDir;

namespace {

// Asks for its own instance while it is being created.
class SelfAsking : public Singleton<SelfAsking> {
public:
    // Static, so it outlives both scene and test; CreationMayAskForTheInstanceAgain nulls it first
    // to make sure a value read afterwards came from this creation.
    static inline SelfAsking* seenInAwake = nullptr;
    // Runs while the outer Instance() call is still creating this object, so the nested call has
    // to return the half-made instance instead of starting a second one.
    void Awake() override { seenInAwake = Singleton<SelfAsking>::Instance(); }
};

// Boots a runtime on a temporary data directory and replaces its scene loader with one that builds
// each scene from code. A test describes its scene in fill and then calls Load().
class Singletons : public gametest::QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        BootSettings s;
        s.dataDir = dir_.path().string();
        boot_ = std::make_unique<Boot>(std::move(s));
        // fill is read at every load, not when the loader is set, so a test can change the scene
        // between two loads. An unset fill still reports success and gives an empty scene.
        boot_->runtime().SetSceneLoader([this](const std::string&, Scene& into) {
            if (fill) fill(into);
            return true;
        });
    }
    void TearDown() override {
        // The runtime goes first, while the fixture's fill and data directory still exist for it.
        boot_.reset();
        QuietLog::TearDown();
    }
    void Load() {
        ASSERT_TRUE(boot_->runtime().LoadSceneNow("Main"));
        boot_->runtime().RunFrame(1.0f / 60);
    }
    engine::Runtime& runtime() { return boot_->runtime(); }

    std::function<void(Scene&)> fill;
    TempDir dir_;
    std::unique_ptr<Boot> boot_;
};

}  // namespace

TEST_F(Singletons, AMissingOneIsCreatedWithItsDefaultsAndSurvivesLoads) {
    Load();  // an empty scene
    GameSettings* gs = A::GS();
    ASSERT_NE(gs, nullptr);
    EXPECT_EQ(gs->gameObject()->name(), "GameSettings");
    EXPECT_EQ(gs->gameObject()->scene(), &runtime().persistentScene());
    EXPECT_FLOAT_EQ(gs->PLAYER_Speed, 0.3f) << "created with its constructor defaults, and awake";
    EXPECT_EQ(A::GS(), gs);

    Ref<GameSettings> kept(gs);
    fill = [](Scene& into) {
        GameObject::Create("GameSettings", &into)->AddComponent<GameSettings>();
    };
    Load();  // the new scene brings one along: the live one still wins
    EXPECT_TRUE(kept);
    EXPECT_EQ(A::GS(), kept.get());
}

TEST_F(Singletons, TheScenesOwnIsFoundAgainAfterAReload) {
    fill = [](Scene& into) {
        GameObject::Create("GameController", &into)->AddComponent<GameController>();
        GameObject::Create("Canvas", &into)->AddComponent<CanvasController>();
        GameObject::Create("Player", &into)->AddComponent<Player>();
    };
    Load();
    Ref<GameController> gc(A::GC());
    Ref<CanvasController> cc(A::CC());
    Ref<Player> player(A::Player());
    ASSERT_TRUE(gc && cc && player);
    EXPECT_EQ(gc->gameObject()->scene(), &runtime().activeScene());

    Load();
    // The Ref is tested rather than an old address, which a new object could happen to reuse.
    EXPECT_FALSE(gc) << "destroyed with its scene";
    ASSERT_NE(A::GC(), nullptr);
    EXPECT_EQ(A::GC()->gameObject()->scene(), &runtime().activeScene());
    EXPECT_EQ(A::CC()->gameObject()->scene(), &runtime().activeScene());
    ASSERT_NE(A::Player(), nullptr);
    EXPECT_EQ(A::Player()->gameObject()->scene(), &runtime().activeScene());
}

TEST_F(Singletons, APlayerlessSceneHasNoPlayerAndNoCamera) {
    Load();
    EXPECT_EQ(A::Player(), nullptr);
    EXPECT_EQ(A::Cam(), nullptr);
    // Unlike GS(), asking for a missing player or camera must not create one as a side effect.
    EXPECT_TRUE(runtime().persistentScene().objects().empty());
}

TEST_F(Singletons, CreationMayAskForTheInstanceAgain) {
    Load();
    SelfAsking::seenInAwake = nullptr;
    SelfAsking* s = Singleton<SelfAsking>::Instance();
    EXPECT_EQ(SelfAsking::seenInAwake, s);
    EXPECT_EQ(runtime().persistentScene().objects().size(), 1u) << "one object, not one per call";
}

TEST_F(Singletons, InactiveOnesAreNotFound) {
    fill = [](Scene& into) {
        GameObject* go = GameObject::Create("EnvSpawner", &into);
        go->AddComponent<EnvSpawner>();
        go->SetActive(false);
    };
    Load();
    // The scene's spawner is switched off, so the lookup passes it over and creates another in the
    // persistent scene.
    EnvSpawner* es = A::ES();
    EXPECT_EQ(es->gameObject()->scene(), &runtime().persistentScene());
}
