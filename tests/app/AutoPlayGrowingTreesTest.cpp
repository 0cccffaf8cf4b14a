// The bot on the shipped second island, where trees that grow back stand among the others: its
// axe cuts their stages as it cuts any tree, and the level still ends with the ship sailing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/core/Transform.h"
#include "game/data/ExtensionData.h"
#include "game/world/GrowingTree.h"
#include "tests/game/GameTestKit.h"
#include "toolkit/Rnd.h"

namespace {

class AutoPlayGrowingTrees : public gametest::QuietLog {
protected:
    TempDir dir;
};

TEST_F(AutoPlayGrowingTrees, TheBotCutsTheirStagesAndTheSecondLevelStillCompletes) {
    Rnd::Seed(5);
    gametest::Game game(dir.path());
    ExtensionData::Set(Data::Level, 2);
    ASSERT_TRUE(game.Load());
    AutoPlayer::Settings settings;
    settings.levels = 1;
    AutoPlayer bot(*game.runtime().GetSubsystem<engine::InputSystem>(), settings);
    std::vector<std::string> lines;
    bot.print = [&](const std::string& l) { lines.push_back(l); };

    // A stage was cut when a tree's shown stage becomes one nested in it, else it grew.
    std::map<const GrowingTree*, engine::Ref<engine::Transform>> shown;
    int trees = 0, cuts = 0, growthSteps = 0;
    for (int frame = 0; frame < 60 * 240 && !bot.finished(); ++frame) {
        bot.BeforeFrame();
        game.Frames(1);
        for (GrowingTree* t : engine::FindObjectsOfType<GrowingTree>()) {
            auto [it, added] = shown.try_emplace(t, t->currentTreePart);
            trees += added;
            engine::Transform* now = t->currentTreePart.get();
            engine::Transform* before = it->second.get();
            if (!now || now == before) continue;
            (before && now->IsChildOf(before) ? cuts : growthSteps)++;
            it->second = now;
        }
    }
    ASSERT_TRUE(bot.finished());
    EXPECT_EQ(bot.exitCode(), 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("autoplay: level 2 completed in "), std::string::npos) << lines[1];
    EXPECT_GT(trees, 0) << "the level grew some";
    EXPECT_GT(cuts, 0) << "and the bot's axe cut their stages";
    EXPECT_GT(growthSteps, 0) << "while others grew";
}

}  // namespace
