// The autoplay bot: before every frame it looks at the scene as a player sees it (the character,
// the stack on its back, trees and ores, items on the ground, the zones, the shop panel through
// the main camera) and acts only through the pointer, as a finger would: a tap where play
// begins, drags on the floating joystick, taps on the shop's buttons. It counts the levels it
// completes, prints a line for each and gives up, saying where, when a level takes too long.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/BotPlanner.h"
#include "app/StuckDetector.h"
#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class InputSystem;
}  // namespace engine
class Item;

struct AutoPlayLevel {
    int level = 0;
    float seconds = 0;  // game time from the level's load to its completion
    int coins = 0;      // the stored total at completion
    int sold = 0, spent = 0;
    int upgrades = 0;   // levels bought in the shop
    int delivered = 0;  // items that left the stack into the ship
};

class AutoPlayer {
public:
    struct Settings {
        int levels = 1;              // completed levels to play
        float levelTimeLimit = 900;  // game seconds for one level before giving up
        float idleTimeLimit = 120;   // game seconds without any progress before giving up
    };

    AutoPlayer(engine::InputSystem& input, Settings settings);

    // Before each frame: reads the scene and queues this frame's pointer events.
    void BeforeFrame();

    bool finished() const { return exitCode_.has_value(); }
    int exitCode() const { return exitCode_.value_or(0); }
    const std::vector<AutoPlayLevel>& levels() const { return done_; }
    // Where each line goes (stdout by default).
    std::function<void(const std::string&)> print;

    static std::string LevelLine(const AutoPlayLevel& l);

private:
    void Fail(const std::string& why);
    void Press(engine::Vector2 p);
    void MoveTo(engine::Vector2 p);
    void Release();
    void Tap(engine::Vector2 p);
    void Play(float now);
    void Walk(engine::Vector3 dir, float now);
    void Stand();
    bool ReachedGoal(const bot::Goal& g) const;
    bool Blocked(engine::Vector3 from, engine::Vector3 dir) const;
    void Observe(float now);
    void UpdateShop(float now);
    void OnLevelScene();

    engine::InputSystem& input_;
    Settings settings_;
    std::optional<int> exitCode_;
    std::vector<AutoPlayLevel> done_;

    // The finger.
    bool held_ = false, pressPending_ = false;
    engine::Vector2 anchor_, finger_;
    int tapFrames_ = 0;  // a tap's release goes out this many frames later

    // This level.
    bool levelStarted_ = false, levelReported_ = false;
    AutoPlayLevel current_;
    int lastCoins_ = 0, lastUpgrades_ = 0, lastStack_ = 0, lastGold_ = 0;
    float lastProgressTime_ = 0, nextStartTap_ = 0;
    // What the idle check watches: a change in any of these is progress.
    struct Progress {
        int coins = 0, stack = 0, destructibles = 0, looseItems = 0, shipParts = 0;
        bool operator==(const Progress&) const = default;
    };
    Progress lastProgress_;
    bool inSell_ = false;

    // The plan.
    bot::View view_;
    bot::Goal goal_;
    float goalRadius_ = 0;
    std::set<bot::TargetId> skipped_;
    std::vector<std::pair<bot::TargetId, float>> skipUntil_;
    bot::StuckDetector stuck_{bot::kTuning.stuckWindowSeconds, bot::kTuning.stuckMinProgress};
    int detours_ = 0;
    float detourUntil_ = 0, arrivedAt_ = -1;
    float avoidSide_ = 0;  // the way round the last obstacle, kept while the goal stays
    engine::Vector3 detourDir_;
    int shopTriedCoins_ = -1;
    float shopArrived_ = -1, nextShopTap_ = 0;
    int scanCountdown_ = 0;
    float lastNow_ = 0;
    std::map<std::string, engine::Bounds> zones_;
    std::vector<engine::Ref<engine::GameObject>>
        tagged_;  // trees, ores and zones, found now and then
    std::vector<engine::Ref<Item>> items_;
};
