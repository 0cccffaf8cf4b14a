// The screen controller: panels, HUD counters, end screens, pause and replay.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

struct LeaderBoardData;

// Only the replay acts so far; the panels and counters belong to the screens still to come,
// and until then their operations accept the values and show nothing. The operations are
// virtual so that a scene or a test can put in a screen set of its own.
class CanvasController : public Singleton<CanvasController> {
public:
    static void Register();  // its fields, for content

    static constexpr const char* kGameScene = "Main";

    virtual void ShowHud() {}
    virtual void HudScore(float score) { (void)score; }
    virtual void HudBest(float best) { (void)best; }
    virtual void HudCoin(int coin) { (void)coin; }
    virtual void HudDiamond(int diamond) { (void)diamond; }
    virtual void HudKills(int kills) { (void)kills; }
    virtual void HudLife(int life) { (void)life; }
    virtual void HudLevelBar(int level, float progressScore, float progressBest, const std::string& progressText,
                             int stage) {
        (void)level, (void)progressScore, (void)progressBest, (void)progressText, (void)stage;
    }
    virtual void GameOver(float time, float score, float best, int level, const std::vector<LeaderBoardData*>& datas,
                          bool isComplete) {
        (void)time, (void)score, (void)best, (void)level, (void)datas, (void)isComplete;
    }
    virtual void NewBest(float time, float score, int level, const std::vector<LeaderBoardData*>& datas) {
        (void)time, (void)score, (void)level, (void)datas;
    }
    virtual void LevelCompleted(float time, int level, const std::vector<LeaderBoardData*>& datas) {
        (void)time, (void)level, (void)datas;
    }
    virtual void Pause(float time) { (void)time; }
    virtual void Resume(float time) { (void)time; }
    // After `time` seconds of game time: time scale 1 and the game scene loaded again.
    virtual void Replay(float time);

protected:
    engine::Routine ReplayCor(float time);
};
