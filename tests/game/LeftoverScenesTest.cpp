// The shipped scenes that show the components the game's flow does not use, booted headless
// as `--scene NAME` starts them: each loads without a warning and does what it is there to show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/SpriteTexture.h"
#include "game/Boot.h"
#include "game/base/A.h"
#include "game/flow/GameController.h"
#include "game/leftovers/AtlasMapBuilder.h"
#include "game/leftovers/ForwardHouseSpawner.h"
#include "game/leftovers/GlassMover.h"
#include "game/leftovers/PlayerBlocksBusterController.h"
#include "game/leftovers/PlayerCollectCubesController.h"
#include "game/leftovers/RoadBuilder.h"
#include "tests/support/TempDir.h"
#include "toolkit/Rnd.h"

using namespace engine;

namespace {

class LeftoverScenes : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        listener_ = Log::AddListener([this](const LogMessage& m) {
            if (m.type != LogType::Log) problems.push_back(m.text);
        });
    }
    void TearDown() override {
        boot_.reset();
        Log::RemoveListener(listener_);
        Log::SetEcho(true);
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    void Start(const std::string& scene) {
        BootSettings s;
        s.dataDir = dir_.path().string();
        s.firstScene = scene;
        s.seed = 5;
        boot_ = std::make_unique<Boot>(std::move(s));
        ASSERT_TRUE(boot_->LoadFirstScene());
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) boot_->runtime().RunFrame(1.0f / 60.0f);
    }
    template <class T>
    T* Find() {
        return boot_->runtime().FindObjectOfType<T>();
    }

    std::vector<std::string> problems;  // warnings and errors logged
    std::unique_ptr<Boot> boot_;

private:
    TempDir dir_;
    int listener_ = 0;
};

TEST_F(LeftoverScenes, RoadsLaysARandomRoadWithBuildingsBesideItsStart) {
    Start("Roads");
    RoadBuilder* road = Find<RoadBuilder>();
    ForwardHouseSpawner* houses = Find<ForwardHouseSpawner>();
    ASSERT_TRUE(road && houses);
    EXPECT_EQ(road->datas().size(), 30u);
    EXPECT_EQ(road->transform()->childCount(), 2) << "the strip and the dashes";
    EXPECT_EQ(houses->buildings.size(), 4u) << "every template of resources/Shop";
    EXPECT_GE(houses->transform()->childCount(), 10);
    EXPECT_GE(houses->leftLen, 100);
    EXPECT_GE(houses->rightLen, 100);
}

TEST_F(LeftoverScenes, TheShippedAtlasHoldsFourMapsAgainstItsEdges) {
    Start("AtlasMap");
    auto atlas = Assets::LoadShared<SpriteTexture>("Maps/Atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->width(), 25);
    EXPECT_EQ(atlas->height(), 21);
    for (int level = 1; level <= 4; ++level) {
        Vector2Int size;
        EXPECT_TRUE(A::TexGetLevelColors(*atlas, Color::magenta(), level, size).has_value())
            << level;
        EXPECT_EQ(size, (Vector2Int{10, 8})) << level;
    }
    Vector2Int size{1, 1};
    EXPECT_FALSE(A::TexGetLevelColors(*atlas, Color::magenta(), 5, size).has_value());
    AtlasMapBuilder* builder = Find<AtlasMapBuilder>();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->mapsBuilt(), 4);
    EXPECT_GT(builder->tilesBuilt(), 100);
}

TEST_F(LeftoverScenes, MoversFollowOneDragAndTheGlassSlides) {
    Start("Movers");
    EXPECT_EQ(GameController::State, GameState::Playing);
    auto* buster = Find<PlayerBlocksBusterController>();
    auto* cubes = Find<PlayerCollectCubesController>();
    auto* glass = Find<GlassMover>();
    ASSERT_TRUE(buster && cubes && glass);
    const Vector3 busterFrom = buster->transform()->position(),
                  cubesFrom = cubes->transform()->position();
    boot_->input().Enqueue(InputEvent::Down({270, 300}));
    Frames(1);
    boot_->input().Enqueue(InputEvent::Move({370, 500}));  // 2 units right, 4 forward
    Frames(600);
    const Vector3 moved = buster->transform()->position() - busterFrom;
    EXPECT_NEAR(moved.x, 2, 1e-3f);
    EXPECT_NEAR(moved.z, 4, 1e-3f);
    const Vector3 steered = cubes->transform()->position() - cubesFrom;
    EXPECT_NEAR(steered.x, 2, 1e-3f);
    EXPECT_NEAR(steered.z, 4, 1e-3f);
    EXPECT_GT(glass->nextX, glass->x);
    EXPECT_NE(glass->transform()->position().x, glass->x) << "on its way between the ends";

    boot_.reset();
    EXPECT_EQ(GameController::State, GameState::Starting) << "the play ends with the scene";
}

}  // namespace
