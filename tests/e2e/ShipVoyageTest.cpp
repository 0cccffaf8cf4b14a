// Level 1 from the first delivery to the next level: items fed into the ship until it is
// finished, the launch off the cradle, the settle in the water, the boarding, the stored level
// and the ship sailing off, all through the real physics and the shipped content.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/A.h"
#include "game/base/Item.h"
#include "game/data/ExtensionData.h"
#include "game/presentation/CameraController.h"
#include "game/ship/Dunz.h"
#include "game/ship/Floater.h"
#include "game/ship/Ship.h"
#include "game/ship/ShipBuilder.h"
#include "game/ship/ShipToWater.h"
#include "game/world/Level.h"
#include "tests/game/GameTestKit.h"

namespace {

using engine::GameObject;

class ShipVoyage : public gametest::QuietLog {};

TEST_F(ShipVoyage, DeliveredItemsBuildTheShipWhichLaunchesSettlesAndSailsWithThePlayerAboard) {
    gametest::TempDir dir;
    gametest::MainScene scene;
    scene.spawner = [](GameObject& go) -> LevelSpawner* {
        auto* ls = go.AddComponent<LevelSpawner>();
        ls->levels.push_back(engine::Assets::LoadShared<Level>("Levels/Level1"));
        return ls;
    };
    scene.extra = [](engine::Scene& into) { into.FindRoot("Player")->AddComponent<ShipBuilder>(); };
    gametest::Game game(dir.path(), &scene);
    ASSERT_TRUE(game.Load());
    game.Frames(1);
    game.Tap();

    Ship* ship = engine::FindObjectOfType<Ship>();
    ShipBuilder* builder = engine::FindObjectOfType<ShipBuilder>();
    ShipToWater* launcher = engine::FindObjectOfType<ShipToWater>();
    Floater* floater = engine::FindObjectOfType<Floater>();
    ASSERT_TRUE(ship && builder && launcher && floater && ship->playerSeat);
    ASSERT_GT(ship->allPartCount, 0);
    engine::Transform* player = engine::FindObjectOfType<Player>()->transform();
    player->setPosition({3.6f, 0.6f, -2.0f});  // on the build pad

    EventManager* hub = Singleton<EventManager>::Instance();
    int finished = 0, enteredWater = 0, settled = 0, boarded = 0;
    hub->OnBuildFinished.AddListener([&](Ship* s) { finished += s == ship; });
    hub->OnShipEnterWater.AddListener([&] { ++enteredWater; });
    hub->OnShipStabilizedOnWater.AddListener([&](Ship* s) { settled += s == ship; });
    hub->OnPlayerBoardShip.AddListener([&] { ++boarded; });

    const GameObject* wood = engine::Assets::Load<GameObject>("Items/Wood");
    ASSERT_TRUE(wood);
    const int parts = ship->allPartCount;
    for (int i = 0; i < parts; ++i) {
        Item* item = engine::Instantiate(*wood, player->position() + Vector3{0, 1.5f, 0},
                                         Quaternion::identity())
                         ->GetComponent<Item>();
        item->Deactivate();
        builder->BuildItem(item, ship);
        game.Frames(1);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(ship->allParts.empty());
    EXPECT_EQ(ExtensionData::Get<int>(Data::Level), 2) << "the next level is stored at the finish";
    EXPECT_EQ(ExtensionData::Get<int>(Data::GameProgress), 0);
    game.Frames(60);  // the last flights land
    for (auto& part : builder->builtParts())
        ASSERT_TRUE(part && part->gameObject()->activeInHierarchy());
    EXPECT_EQ(int(builder->builtParts().size()), parts);

    // The cradle tips for 2 s, then the push runs until the water is touched.
    const Vector3 onCradle = ship->transform()->position();
    int frames = 0;
    while (settled == 0 && frames < 60 * 15) {
        game.Frames(1);
        ++frames;
    }
    ASSERT_EQ(settled, 1) << "the ship settled within 15 s; it is at x "
                          << ship->transform()->position().x << " y "
                          << ship->transform()->position().y << ", water touched " << enteredWater;
    EXPECT_GE(frames, 120) << "not before the cradle has tipped";
    EXPECT_GE(enteredWater, 1);
    EXPECT_TRUE(launcher->enteredWater());
    EXPECT_EQ(floater->floatState(), FloatState::OnWater);
    EXPECT_GT(ship->transform()->position().x, onCradle.x + 3) << "pushed off towards the water";
    EXPECT_EQ(ship->rb->velocity(), Vector3::zero()) << "stopped when it settled";
    for (Dunz* roller : engine::FindObjectsOfType<Dunz>(false))
        EXPECT_TRUE(roller->startedRolling());

    // Afloat for a while: it stays up and the settled event is not raised again.
    game.Frames(120);
    EXPECT_EQ(settled, 1);
    float y = ship->transform()->position().y;
    EXPECT_GT(y, -1.5f);
    EXPECT_LT(y, 0.5f);

    // The boarding, as the character does it: kinematic, riding the ship, then the landing.
    auto* body = player->gameObject()->GetComponent<engine::Rigidbody>();
    if (body) body->setIsKinematic(true);
    player->SetParent(ship->transform(), true);
    player->setPosition(ship->playerSeat->position());
    hub->OnPlayerBoardShip.Invoke();
    EXPECT_EQ(boarded, 1);
    EXPECT_EQ(gametest::RecordingCanvas::calls.back(), "LevelCompleted 1");
    EXPECT_TRUE(GameController::State == GameState::LevelCompleted);

    const float boardedX = ship->transform()->position().x;
    game.Frames(40);  // 0.67 s: still waiting to sail
    EXPECT_EQ(floater->floatState(), FloatState::OnWater);
    game.Frames(60 * 2);
    EXPECT_EQ(floater->floatState(), FloatState::PlayerOnBoard);
    EXPECT_GT(ship->transform()->position().x, boardedX + 3) << "sailing off along +x";
    EXPECT_NEAR(player->position().x, ship->playerSeat->position().x, 0.01f)
        << "the player rides along";
    EXPECT_TRUE(A::CM()->playerOnboard);
}

}  // namespace
