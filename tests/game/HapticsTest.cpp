// A::Vibrate: the pulse of each kind as the device gets it, the switch loaded from the save at
// the start of "Main", and the plain duration that ignores the switch.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameTestKit.h"
#include "engine/services/SdlHaptics.h"
#include "game/base/A.h"
#include "game/data/ExtensionData.h"

using engine::HapticRequest;

namespace {

class Haptics : public gametest::QuietLog {
protected:
    // A booted game with "Main" started over a save whose vibration switch is `on`.
    engine::SdlHaptics& StartMain(bool on) {
        game_ = std::make_unique<gametest::Game>(dir_.path(), &scene_);
        ExtensionData::Set(Data::IsVibration, on);
        auto haptics = std::make_unique<engine::SdlHaptics>();
        engine::SdlHaptics& h = *haptics;
        engine::Services::Install(nullptr, std::move(haptics), nullptr);
        EXPECT_TRUE(game_->Load());
        game_->Frames(1);
        return h;
    }

    gametest::TempDir dir_;
    gametest::MainScene scene_;
    std::unique_ptr<gametest::Game> game_;
};

TEST_F(Haptics, EachKindSendsItsPulse) {
    struct Case {
        Vib kind;
        HapticRequest request;
    };
    const Case cases[] = {
        {Vib::Success, {0, {20, 20}, -1}},   {Vib::Warning, {0, {10, 10}, -1}},
        {Vib::Error, {0, {20, 20, 20}, -1}}, {Vib::Light, {10, {}, -1}},
        {Vib::Medium, {15, {}, -1}},         {Vib::Heavy, {20, {}, -1}},
    };
    engine::SdlHaptics& h = StartMain(true);
    std::vector<HapticRequest> want;
    for (const Case& c : cases) {
        A::Vibrate(c.kind);
        want.push_back(c.request);
    }
    EXPECT_EQ(h.History(), want);
}

TEST_F(Haptics, TheSwitchOffSilencesTheKindsButNotAPlainDuration) {
    engine::SdlHaptics& h = StartMain(false);
    EXPECT_FALSE(GameController::IsVibration);
    A::Vibrate(Vib::Heavy);
    EXPECT_TRUE(h.History().empty());
    A::Vibrate(30);
    EXPECT_EQ(h.History(), (std::vector<HapticRequest>{{30, {}, -1}}));
}

}  // namespace
