// The level loader raises its events inside the game controller's start; listeners that add
// themselves at their own start must have started by then, wherever they stand in the scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameTestKit.h"

using gametest::Game;
using gametest::MainScene;
using gametest::TempDir;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> heard;

class SpawnListener : public MB {
public:
    void Start() override {
        auto* hub = Singleton<EventManager>::Instance();
        hub->OnIslandSpawn.AddListener(this, [](IslandData*) { heard.push_back("island"); });
        hub->GotLevelDataEvent.AddListener(this, [](Level*) { heard.push_back("level"); });
        hub->OnShipSpawn.AddListener(this, [](Ship*) { heard.push_back("ship"); });
    }
};

class RaisingSpawner : public LevelSpawner {
public:
    void Init() override {
        auto* hub = Singleton<EventManager>::Instance();
        hub->OnIslandSpawn.Invoke(nullptr);
        hub->GotLevelDataEvent.Invoke(nullptr);
        hub->OnShipSpawn.Invoke(nullptr);
    }
};

}  // namespace

TEST(StartOrder, ListenersStartBeforeTheGameController) {
    engine::Log::SetEcho(false);
    heard.clear();
    TempDir dir;
    MainScene scene;
    scene.spawner = [](engine::GameObject& go) -> LevelSpawner* {
        return go.AddComponent<RaisingSpawner>();
    };
    // Created after the controller, so only the execution order can put its start first.
    scene.extra = [](engine::Scene& into) {
        engine::GameObject::Create("Listener", &into)->AddComponent<SpawnListener>();
    };
    Game game(dir.path(), &scene);
    ASSERT_TRUE(game.Load());
    game.Frames(1);
    EXPECT_THAT(heard, ElementsAre("island", "level", "ship"));
    engine::Log::SetEcho(true);
}
