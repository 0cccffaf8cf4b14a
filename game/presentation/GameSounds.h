// The sounds of what the event hub announces and of the play's ends: a coin per sold item,
// rising a little in pitch through a sale; the purchase chime; the launch, the splash; the
// level-completed jingle and the time's-up sting; and the music loop, all the time the sound is
// on. Applies the saved sound switch when its scene starts. (The axe's hits, the stack, the
// ship's parts, the jump aboard and the buttons play their own sounds.)
#pragma once

#include <string>

#include "game/base/MB.h"
#include "game/enums/GameState.h"

class GameSounds : public MB {
public:
    static void Register();  // its fields, for content

    std::string music = "Audio/Music";
    std::string coin = "Audio/Coin";
    std::string purchase = "Audio/Purchase";
    std::string launch = "Audio/Launch";
    std::string splash = "Audio/Splash";
    std::string levelCompleted = "Audio/LevelCompleted";
    std::string timeUp = "Audio/TimeUp";
    float coinPitchStep = 0.03f;  // each further coin of a sale is this much higher
    float coinPitchMax = 1.5f;
    float saleGap = 0.5f;  // seconds without a coin that end a sale

    void Awake() override;  // the saved switch, before anything plays
    void Start() override;  // listeners on the hub
    // The play's end, from the game state: after this frame's changes. The music from the
    // scene's second frame on: reading the loop takes a while, and the scene's load and its
    // first frame (its first draws) are long enough already.
    void LateUpdate() override;

    void OnCoins(int amount);

private:
    GameState lastState_ = GameState::Starting;
    int saleCoins_ = 0;
    int frames_ = 0;  // LateUpdates since the scene started, up to the music's
    double lastCoinTime_ = -1e9;
};
