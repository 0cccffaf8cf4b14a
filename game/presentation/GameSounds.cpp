#include "game/presentation/GameSounds.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/base/EventManager.h"
#include "game/base/PlayVariables.h"
#include "game/presentation/SoundSwitch.h"

void GameSounds::Awake() {
    engine::Audio::SetEnabled(SoundSwitch::IsOn());
    lastState_ = PlayVariables::State;  // a state left over from the last scene is no news
}

void GameSounds::Start() {
    EventManager* hub = Singleton<EventManager>::Instance();
    hub->OnPlayerBuySell.AddListener(this, [this](int amount, Vector3) { OnCoins(amount); });
    hub->OnBuildFinished.AddListener(this, [this](Ship*) { engine::Audio::Play(launch); });
    hub->OnShipEnterWater.AddListener(this, [this] { engine::Audio::Play(splash); });
}

void GameSounds::LateUpdate() {
    if (frames_ < 2 && ++frames_ == 2) engine::Audio::PlayMusic(music);  // on through a reload
    const GameState now = PlayVariables::State;
    if (now == lastState_) return;
    if (now == GameState::LevelCompleted) engine::Audio::Play(levelCompleted);
    if (now == GameState::GameOver) engine::Audio::Play(timeUp);
    lastState_ = now;
}

void GameSounds::OnCoins(int amount) {
    if (amount < 0) {
        engine::Audio::Play(purchase);
        return;
    }
    if (amount == 0) return;
    const double now = engine::Time::time();
    if (now - lastCoinTime_ > saleGap) saleCoins_ = 0;
    lastCoinTime_ = now;
    const float pitch = std::min(coinPitchMax, 1 + coinPitchStep * float(saleCoins_++));
    engine::Audio::Play(coin, 1, pitch);
}

void GameSounds::Register() {
    engine::TypeRegistry::Register<GameSounds>("GameSounds")
        .Field("music", &GameSounds::music)
        .Field("coin", &GameSounds::coin)
        .Field("purchase", &GameSounds::purchase)
        .Field("launch", &GameSounds::launch)
        .Field("splash", &GameSounds::splash)
        .Field("levelCompleted", &GameSounds::levelCompleted)
        .Field("timeUp", &GameSounds::timeUp)
        .Field("coinPitchStep", &GameSounds::coinPitchStep)
        .Field("coinPitchMax", &GameSounds::coinPitchMax)
        .Field("saleGap", &GameSounds::saleGap);
}
