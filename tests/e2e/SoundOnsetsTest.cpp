// Listening to a played level: the bot plays level 1 with the mix written to a WAVE file as the
// frames run, and the file is read the way an ear would. The test works out from the game itself
// in which frame each sound-making event happened (the hub's coins, launch and splash; blows,
// breaks, pickups, parts in place and the jump from what changed in the scene; the tap and the
// level's end from the game state), and finds in the file that a sound starts within one frame
// of each event that stands clear of the others. The whole mix, music included, never reaches
// full scale; a run that loses on the countdown ends with the time's-up sting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/Boot.h"
#include "game/base/EventManager.h"
#include "game/base/Player.h"
#include "game/flow/GameController.h"
#include "game/player/Inventory.h"
#include "game/ship/ShipBuilder.h"
#include "game/world/DestructibleObj.h"
#include "game/world/TreeBehavior.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrame = kRate / 60;  // samples a frame

struct Event {
    long frame;
    std::string kind;
};

// What the run sounded like and, frame by frame, what happened in it.
struct Played {
    engine::SoundClip wav;
    std::vector<Event> events;
    bool completed = false;
    bool timeUp = false;
};

// Remembers per-frame state of the scene and turns its changes into events.
class EventWatch {
public:
    explicit EventWatch(std::vector<Event>& out) : out_(out) {}

    void Hook(long& frame) {
        EventManager* hub = Singleton<EventManager>::Instance();
        hub->OnPlayerBuySell.AddListener(
            [&](int amount, Vector3) { Add(frame, amount > 0 ? "coin" : "purchase"); });
        hub->OnBuildFinished.AddListener([&](Ship*) { Add(frame, "launch"); });
        hub->OnShipEnterWater.AddListener([&] { Add(frame, "splash"); });
    }
    void AfterFrame(long frame) {
        for (DestructibleObj* d : engine::FindObjectsOfType<DestructibleObj>()) {
            // A break: the blow after which no piece or no hit point is left.
            const bool broken = d->allParts.empty() || d->currentHP <= 0;
            auto [it, fresh] = seen_.try_emplace(d, Seen{d->currentHP, broken});
            if (fresh) continue;
            const bool tree = dynamic_cast<TreeBehavior*>(d) != nullptr;
            if (d->currentHP < it->second.hp) Add(frame, tree ? "chop" : "clink");
            if (broken && !it->second.broken) Add(frame, tree ? "tree breaks" : "rock breaks");
            it->second = {d->currentHP, broken};
        }
        if (auto* inv = engine::FindObjectOfType<Inventory>()) {
            if (inv->items.size() > carried_) Add(frame, "pop");
            carried_ = inv->items.size();
        }
        if (auto* b = engine::FindObjectOfType<ShipBuilder>()) {
            if (b->builtParts().size() > built_) Add(frame, "knock");
            built_ = b->builtParts().size();
        }
        if (auto* p = engine::FindObjectOfType<Player>()) {
            const bool aboard = p->transform()->parent() != nullptr;
            if (aboard && !aboard_) Add(frame, "jump");
            aboard_ = aboard;
        }
        const GameState s = GameController::State;
        if (s != state_) {
            if (state_ == GameState::Starting && s == GameState::Playing) Add(frame, "tap");
            if (s == GameState::LevelCompleted) Add(frame, "level completed");
            if (s == GameState::GameOver) Add(frame, "time's up");
            state_ = s;
        }
    }

private:
    void Add(long frame, const char* kind) { out_.push_back({frame, kind}); }
    std::vector<Event>& out_;
    struct Seen {
        float hp;
        bool broken;
    };
    std::map<const void*, Seen> seen_;
    size_t carried_ = 0, built_ = 0;
    bool aboard_ = false;
    GameState state_ = GameState::Starting;
};

// Level 1 by the bot (or, with `gameTime`, a countdown of that many seconds the bot loses),
// the music at `music`.
Played Play(float music, float gameTime = 0, int seed = 5) {
    TempDir dir;
    Played p;
    {
        BootSettings s;
        s.dataDir = (dir / "data").string();
        s.seed = seed;
        Boot boot(std::move(s));
        engine::Runtime& rt = boot.runtime();
        rt.AddSubsystem<engine::NullRenderer>();
        rt.AddSubsystem<engine::UiSystem>();
        engine::AudioSettings a;
        a.outFile = dir / "out.wav";
        auto& audio = rt.AddSubsystem<engine::AudioSystem>(a);
        audio.SetBusVolume(engine::AudioBus::Music, music);
        if (!boot.LoadFirstScene()) return p;
        if (gameTime > 0) engine::FindObjectOfType<GameController>()->gameTime = gameTime;
        AutoPlayer bot(boot.input(), {});
        bot.print = [](const std::string&) {};
        long frame = 0;
        EventWatch watch(p.events);
        watch.Hook(frame);
        const long cap = gameTime > 0 ? long(gameTime * 60) + 300 : 60L * 60 * 15;
        long after = -1;
        for (; frame < cap && (after < 0 || frame < after); ++frame) {
            bot.BeforeFrame();
            if (bot.finished() && after < 0) after = frame + 150;  // the end's sound rings out
            rt.RunFrame(1.0f / 60);
            if (GameController::State == GameState::GameOver && after < 0) after = frame + 150;
            watch.AfterFrame(frame);
        }
        p.completed = !bot.levels().empty();
        p.timeUp = std::any_of(p.events.begin(), p.events.end(),
                               [](const Event& e) { return e.kind == "time's up"; });
        EXPECT_TRUE(audio.Finish());
        rt.DeliverApplicationQuit();
    }
    std::string error;
    EXPECT_TRUE(engine::WavFile::Read(dir / "out.wav", p.wav, &error)) << error;
    return p;
}

float Peak(const engine::SoundClip& c, long from, long to) {  // in sample frames, both channels
    float peak = 0;
    from = std::max(0L, from);
    to = std::min(long(c.frames()), to);
    for (long i = from; i < to; ++i)
        peak = std::max(
            {peak, std::fabs(c.samples[size_t(2 * i)]), std::fabs(c.samples[size_t(2 * i + 1)])});
    return peak;
}

// The first sample frame in [from, to) louder than `above`; -1 when there is none.
long FirstAbove(const engine::SoundClip& c, long from, long to, float above) {
    for (long i = std::max(0L, from); i < std::min(long(c.frames()), to); ++i)
        if (std::fabs(c.samples[size_t(2 * i)]) > above) return i;
    return -1;
}

// Checks the events of each frame that stands clear: no other event in the 100 ms before it and
// the frame before it quiet (the tail of an earlier chime can be as loud as the start of the next).
// A sound starting now makes the mix louder than it was in the frame before, so the first sample
// above that level must come within one frame of the event frame's first sample. Events of one
// frame (a blow and the break it causes) share one onset. Returns how many of each kind were
// checked.
std::map<std::string, int> CheckOnsets(const Played& p) {
    std::map<std::string, int> checked;
    constexpr long kClear = 6;       // frames
    constexpr float kQuiet = 0.15f;  // peak of the frame before
    std::map<long, std::vector<std::string>> byFrame;
    for (const Event& e : p.events) byFrame[e.frame].push_back(e.kind);
    for (auto it = byFrame.begin(); it != byFrame.end(); ++it) {
        if (it != byFrame.begin() && std::prev(it)->first >= it->first - kClear) continue;
        std::string kinds;
        for (const std::string& k : it->second) kinds += (kinds.empty() ? "" : " + ") + k;
        const Event e{it->first, kinds};
        const long start = e.frame * kFrame;
        const float before = Peak(p.wav, start - kFrame, start);
        if (before > kQuiet) continue;
        const float threshold = 1.3f * before + 0.01f;
        // Nothing in the frame before is above the threshold, so a sound found starts at or after
        // the event frame's first sample.
        const long onset = FirstAbove(p.wav, start, start + 4 * kFrame, threshold);
        EXPECT_GE(onset, 0) << e.kind << " in frame " << e.frame
                            << ": no sound starts (the frame before peaks at " << before << ")";
        if (onset >= 0) {
            EXPECT_LE(onset, start + kFrame) << e.kind << " in frame " << e.frame << ": starts "
                                             << onset - start << " samples late";
        }
        for (const std::string& k : it->second) checked[k]++;
    }
    return checked;
}

class SoundOnsets : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_F(SoundOnsets, EverySoundOfAPlayedLevelStartsWithinOneFrameOfItsEvent) {
    const char* const kinds[] = {"tap",    "chop", "clink",          "tree breaks", "rock breaks",
                                 "pop",    "coin", "purchase",       "knock",       "launch",
                                 "splash", "jump", "level completed"};
    // A kind may happen only next to others in one play; a few more plays give each a clear one.
    std::map<std::string, int> checked;
    Played p;
    for (int seed : {5, 6, 7}) {
        p = Play(0, 0, seed);  // the music off: what starts is an effect
        ASSERT_TRUE(p.completed) << "the bot did not finish level 1 with seed " << seed;
        for (const auto& [kind, n] : CheckOnsets(p)) checked[kind] += n;
        if (std::all_of(std::begin(kinds), std::end(kinds),
                        [&](const char* k) { return checked[k] > 0; }))
            break;
    }
    for (const char* kind : kinds)
        EXPECT_GT(checked[kind], 0)
            << "no '" << kind << "' stood clear of the other events to be checked";
    // Before the tap that starts the play, nothing but the muted music (after the first frame,
    // in which the music bus glides down to nothing).
    const auto tap = std::find_if(p.events.begin(), p.events.end(),
                                  [](const Event& e) { return e.kind == "tap"; });
    ASSERT_NE(tap, p.events.end());
    EXPECT_EQ(Peak(p.wav, kFrame, tap->frame * kFrame), 0.0f);
}

TEST_F(SoundOnsets, TheWholeMixWithTheMusicNeverReachesFullScale) {
    const Played p = Play(1);
    ASSERT_TRUE(p.completed);
    const float peak = Peak(p.wav, 0, long(p.wav.frames()));
    EXPECT_LT(peak, 32767.0f / 32768) << "a sample at full scale";
    EXPECT_LE(peak, engine::Mixer::kCeiling + 1.0f / 32768);
    EXPECT_GT(peak, 0.5f) << "the loudest moments are loud";
    // The music plays throughout: no stretch of a second is silent.
    for (long s = 0; s + kRate <= long(p.wav.frames()); s += kRate)
        EXPECT_GT(Peak(p.wav, s, s + kRate), 0.02f) << "silent from " << double(s) / kRate << " s";
}

TEST_F(SoundOnsets, TheCountdownRunningOutEndsOnTheTimesUpSting) {
    const Played p = Play(0, 20);
    ASSERT_TRUE(p.timeUp) << "the countdown did not end the play";
    std::map<std::string, int> checked = CheckOnsets(p);
    EXPECT_EQ(checked["time's up"], 1);
}

}  // namespace
