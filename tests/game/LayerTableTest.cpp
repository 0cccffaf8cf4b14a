// The game's layer table against the project's physics settings: a layer renumbered or renamed
// in one place and not the other would silently break ground snapping, pickup or cutting.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/PhysicsSettings.h"
#include "game/enums/Layers.h"

namespace {

TEST(LayerTable, EveryLayerTheGameUsesHasItsNameAndNumberInThePhysicsSettings) {
    const std::string path = ISLAND_SOURCE_DIR "/content/settings/physics.json";
    engine::PhysicsSettings settings;
    std::string error;
    ASSERT_TRUE(engine::PhysicsSettings::Load(path, settings, error)) << error;
    for (const Layers::Named& l : Layers::kAll) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(settings.names.Layer(l.name), l.layer);
        EXPECT_EQ(settings.names.Name(l.layer), l.name);
    }
    // The masks are the layers' bits.
    EXPECT_EQ(Layers::GroundMask, 1 << settings.names.Layer("Ground"));
    EXPECT_EQ(Layers::DestructibleMask, 1 << settings.names.Layer("Destructible"));
    EXPECT_EQ(Layers::ItemMask, 1 << settings.names.Layer("Item"));
}

TEST(LayerTable, PiecesAndItemsLeaveTheWoodcutterAlone) {
    // Released pieces and items fall through the character instead of pushing it about.
    const std::string path = ISLAND_SOURCE_DIR "/content/settings/physics.json";
    engine::PhysicsSettings settings;
    std::string error;
    ASSERT_TRUE(engine::PhysicsSettings::Load(path, settings, error)) << error;
    EXPECT_FALSE(settings.layers.Collides(Layers::Piece, Layers::Player));
    EXPECT_FALSE(settings.layers.Collides(Layers::Item, Layers::Player));
    EXPECT_TRUE(settings.layers.Collides(Layers::Item, Layers::Ground))
        << "items land on the ground";
    EXPECT_TRUE(settings.layers.Collides(Layers::Piece, Layers::Ground));
}

}  // namespace
