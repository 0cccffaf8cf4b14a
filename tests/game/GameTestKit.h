// Shared set-up of the game tests: a fresh data directory, a booted runtime and a "Main"
// scene built in code with a screen controller that records what the game asks it to show.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/Services.h"
#include "engine/ui/UiSystem.h"
#include "game/Boot.h"
#include "game/base/EventManager.h"
#include "game/base/GameSettings.h"
#include "game/base/Player.h"
#include "game/flow/GameController.h"
#include "game/leftovers/BotSpawner.h"
#include "game/leftovers/EnvSpawner.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CanvasController.h"
#include "game/world/LevelSpawner.h"
#include "tests/support/TempDir.h"

namespace gametest {

using ::TempDir;

// Records the screen calls as short lines: "NewBest 50 1", "Resume 0", ...
class RecordingCanvas : public CanvasController {
public:
    static inline std::vector<std::string> calls;  // static: it outlives the scene's canvas
    static inline int hudLevel = 0;                // the level the HUD bar was last given

    void ShowHud() override { calls.push_back("ShowHud"); }
    void HudCoin(int coin) override { calls.push_back("HudCoin " + std::to_string(coin)); }
    void GameOver(float, float score, float best, int level, const std::vector<LeaderBoardData*>&,
                  bool isComplete) override {
        calls.push_back("GameOver " + Num(score) + " " + Num(best) + " " + std::to_string(level) +
                        " " + (isComplete ? "complete" : "uncompleted"));
    }
    void NewBest(float, float score, int level, const std::vector<LeaderBoardData*>&) override {
        calls.push_back("NewBest " + Num(score) + " " + std::to_string(level));
    }
    void LevelCompleted(float, int level, const std::vector<LeaderBoardData*>&) override {
        calls.push_back("LevelCompleted " + std::to_string(level));
    }
    void Resume(float time) override { calls.push_back("Resume " + Num(time)); }
    void HudLevelBar(int level, float, float, const std::string&, int) override {
        hudLevel = level;
    }

private:
    static std::string Num(float f) {
        std::ostringstream s;
        s << f;
        return s.str();
    }
};

// The game's scene as the tests build it: every singleton, a player, the recording canvas.
struct MainScene {
    std::function<void(GameController&)> configure;             // applied at every load
    std::function<void(engine::Scene&)> extra;                  // more objects
    std::function<LevelSpawner*(engine::GameObject&)> spawner;  // a level loader of the test's own
    std::function<void(engine::GameObject&)>
        canvas;  // screens of the test's own instead of the recording ones

    void Build(engine::Scene& into) const {
        using engine::GameObject;
        GameController* gc =
            GameObject::Create("GameController", &into)->AddComponent<GameController>();
        if (configure) configure(*gc);
        GameObject::Create("EventManager", &into)->AddComponent<EventManager>();
        GameObject::Create("GameSettings", &into)->AddComponent<GameSettings>();
        GameObject* canvasObj = GameObject::Create("Canvas", &into);
        if (canvas)
            canvas(*canvasObj);
        else
            canvasObj->AddComponent<RecordingCanvas>();
        GameObject::Create("CameraRig", &into)->AddComponent<CameraController>();
        GameObject* ls = GameObject::Create("LevelSpawner", &into);
        if (!spawner || !spawner(*ls)) ls->AddComponent<LevelSpawner>();
        Player* player = GameObject::Create("Player", &into)->AddComponent<Player>();
        player->data.isPlayer = true;
        GameObject::Create("BotSpawner", &into)
            ->AddComponent<BotSpawner>()
            ->characters.emplace_back(player);
        GameObject::Create("EnvSpawner", &into)->AddComponent<EnvSpawner>();
        if (extra) extra(into);
    }
};

inline std::string EventText(const engine::ProgressionRecord& r) {
    std::string s = std::string(engine::ProgressionStatusName(r.status)) + " " + r.name;
    if (r.score) s += " " + std::to_string(*r.score);
    return s;
}

// A booted game over a data directory; "Main" comes from `scene`, or from content when null.
class Game {
public:
    explicit Game(const std::filesystem::path& dataDir, const MainScene* scene = nullptr,
                  std::optional<engine::InputScript> input = {},
                  std::filesystem::path contentDir = {}) {
        BootSettings s;
        s.dataDir = dataDir.string();
        s.input = std::move(input);
        if (!contentDir.empty()) s.contentDir = std::move(contentDir);
        boot_ = std::make_unique<Boot>(std::move(s));
        // As the app adds it: taps reach the screens' buttons (the start screen's play button).
        boot_->runtime().AddSubsystem<engine::UiSystem>();
        if (scene) {
            MainScene copy = *scene;
            boot_->runtime().SetSceneLoader([copy](const std::string& name, engine::Scene& into) {
                if (name != "Main") return false;
                copy.Build(into);
                return true;
            });
        }
        RecordingCanvas::calls.clear();
    }

    engine::Runtime& runtime() { return boot_->runtime(); }
    Boot& boot() { return *boot_; }
    engine::InputSystem& input() { return boot_->input(); }  // pointer events for the next frame
    const std::filesystem::path& dataDir() const { return boot_->dataDir(); }
    bool Load() { return boot_->LoadFirstScene(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) runtime().RunFrame(1.0f / 60.0f);
    }
    // A press and release anywhere, then the frames in which they arrive.
    void Tap() {
        boot_->input().Enqueue(engine::InputEvent::Down({270, 480}));
        boot_->input().Enqueue(engine::InputEvent::Up({270, 480}));
        Frames(2);
    }
    std::vector<std::string> Events() const {
        auto& a = dynamic_cast<engine::LocalAnalytics&>(engine::Services::GetAnalytics());
        std::vector<std::string> out;
        for (const auto& r : a.Events()) out.push_back(EventText(r));
        return out;
    }

private:
    std::unique_ptr<Boot> boot_;
};

// An empty object under `parent`, in its scene, keeping its local placement.
inline engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent.scene());
    go->transform()->SetParent(parent.transform(), false);
    return go;
}

class QuietLog : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
};

}  // namespace gametest
