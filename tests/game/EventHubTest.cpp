// The event hub: delivery order and re-entrancy of its events, and the coin update that
// every sale and purchase goes through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/store/Store.h"
#include "game/base/GameEvent.h"
#include "game/data/ExtensionData.h"
#include "game/data/ExtensionTypeCast.h"

using gametest::Game;
using gametest::MainScene;
using gametest::RecordingCanvas;
using gametest::TempDir;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// Stands in for the floating money text of the fixture's "Main/FadeTextParent".
class TestFadeText : public engine::Component {
public:
    int amount = 0;
};

void RegisterTestFadeText() {
    engine::TypeRegistry::Register<TestFadeText>("TestFadeText")
        .Field("amount", &TestFadeText::amount);
}

}  // namespace

TEST(GameEvent, CallsListenersInOrderOfAdding) {
    GameEvent<int> e;
    std::vector<std::string> log;
    e.AddListener([&](int v) { log.push_back("a" + std::to_string(v)); });
    e.AddListener([&](int v) { log.push_back("b" + std::to_string(v)); });
    e.AddListener([&](int v) { log.push_back("c" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_THAT(log, ElementsAre("a1", "b1", "c1"));
}

TEST(GameEvent, ListenersMayRaiseAndAddWhileDelivering) {
    GameEvent<> outer;
    GameEvent<int> inner;
    std::vector<std::string> log;
    inner.AddListener([&](int v) { log.push_back("inner" + std::to_string(v)); });
    outer.AddListener([&] {
        log.push_back("first");
        inner.Invoke(7);                                    // another event from inside a delivery
        outer.AddListener([&] { log.push_back("late"); });  // hears from the next raise on
    });
    outer.AddListener([&] { log.push_back("second"); });
    outer.Invoke();
    EXPECT_THAT(log, ElementsAre("first", "inner7", "second"));
    log.clear();
    outer.Invoke();
    EXPECT_THAT(log, ElementsAre("first", "inner7", "second", "late"));
}

TEST(GameEvent, RaisingItselfFromAListenerDoesNotLoop) {
    GameEvent<int> e;
    std::vector<int> seen;
    e.AddListener([&](int depth) {
        seen.push_back(depth);
        // The guard ends the chain: 0 raises 1, 1 raises 2, and 2 raises nothing. The listener
        // runs once per raise, so a nested raise must not make the outer one deliver again.
        if (depth < 2) e.Invoke(depth + 1);
    });
    e.Invoke(0);
    EXPECT_THAT(seen, ElementsAre(0, 1, 2));
}

TEST(GameEvent, RemovedListenersAreNotCalledEvenMidDelivery) {
    GameEvent<> e;
    std::vector<std::string> log;
    // Declared before the first listener, which captures it by reference. It gets its real handle
    // below, before anything is raised.
    GameEvent<>::Handle second = 0;
    GameEvent<>::Handle first = e.AddListener([&] {
        log.push_back("first");
        e.RemoveListener(second);
    });
    second = e.AddListener([&] { log.push_back("second"); });
    // The second listener was present when this delivery began, so a removal must also take effect
    // for listeners that are still waiting for their turn.
    e.Invoke();
    EXPECT_THAT(log, ElementsAre("first"));
    e.RemoveListener(first);
    e.Invoke();
    EXPECT_THAT(log, ElementsAre("first"));
    EXPECT_EQ(e.listenerCount(), 0u);
}

TEST(GameEvent, FiresOnceWhenTheRaiserRemovesAllListenersAfterwards) {
    // The ship raises OnShipStabilizedOnWater in every physics step in which it lies in the
    // water, and drops all listeners right after the first raise.
    GameEvent<Ship*> stabilized;
    int calls = 0;
    stabilized.AddListener([&](Ship*) { ++calls; });
    stabilized.AddListener([&](Ship*) { ++calls; });
    for (int step = 0; step < 50; ++step) {
        stabilized.Invoke(nullptr);
        stabilized.RemoveAllListeners();
    }
    // Two listeners times one raise. The other 49 raises find an empty list.
    EXPECT_EQ(calls, 2);
}

TEST(GameEvent, SkipsListenersWhoseOwnerIsGone) {
    // Game objects need a running runtime, so it is created first. The event is declared later and
    // is therefore destroyed before it.
    engine::Runtime runtime;
    engine::GameObject* a = engine::GameObject::Create("a");
    engine::GameObject* b = engine::GameObject::Create("b");
    GameEvent<> e;
    std::vector<std::string> log;
    e.AddListener(a, [&] { log.push_back("a"); });
    e.AddListener(b, [&] { log.push_back("b"); });
    runtime.Destroy(a);
    // Destruction is completed by a frame, so without this the owner could still count as alive
    // when the event is raised.
    runtime.RunFrame(0.01f);
    e.Invoke();
    EXPECT_THAT(log, ElementsAre("b"));
    EXPECT_EQ(e.listenerCount(), 1u) << "the dead owner's listener is dropped";
}

class CoinUpdate : public gametest::QuietLog {
protected:
    TempDir dir_;
    MainScene scene_;
};

TEST_F(CoinUpdate, ASaleAddsToTheStoredTotalShowsItAndFloatsTheAmount) {
    RegisterTestFadeText();
    // The last argument replaces the content folder with the fixtures, which hold the text
    // template that the test below has to do without.
    Game game(dir_.path(), &scene_, {}, ISLAND_SOURCE_DIR "/tests/game/fixtures");
    ASSERT_TRUE(game.Load());
    game.Frames(1);
    ASSERT_EQ(I(Data::Coin), 90);
    EventManager* hub = Singleton<EventManager>::Instance();

    hub->OnPlayerBuySell.Invoke(12, Vector3{1, 2, 3});
    // The stored total starts at the default of 90, so 90 + 12 = 102. The later purchase arrives
    // as a negative amount through the same event: 102 - 30 = 72.
    EXPECT_EQ(I(Data::Coin), 102);
    EXPECT_THAT(RecordingCanvas::calls, Contains("HudCoin 102"));
    auto texts = engine::FindObjectsOfType<TestFadeText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->amount, 12);
    Vector3 at = texts[0]->transform()->position();
    EXPECT_EQ(at.x, 1);
    EXPECT_EQ(at.y, 2);
    EXPECT_EQ(at.z, 3);

    hub->OnPlayerBuySell.Invoke(-30, Vector3{0, 2, 0});  // a purchase
    EXPECT_EQ(I(Data::Coin), 72);
    EXPECT_THAT(RecordingCanvas::calls, Contains("HudCoin 72"));
    texts = engine::FindObjectsOfType<TestFadeText>();
    // No frame runs between the two raises, so the first text is still there. The new one is
    // expected after it, in order of creation.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1]->amount, -30);
}

TEST_F(CoinUpdate, WithoutTheTextTemplateOnlyTheTotalAndTheHudChange) {
    std::vector<std::string> errors;
    // Collects warnings and errors but not plain log messages, since a missing template must pass
    // quietly.
    int listener = engine::Log::AddListener([&](const engine::LogMessage& m) {
        if (m.type != engine::LogType::Log) errors.push_back(m.text);
    });
    Game game(dir_.path(), &scene_);  // the shipped content has no such template yet
    ASSERT_TRUE(game.Load());
    game.Frames(1);
    Singleton<EventManager>::Instance()->OnPlayerBuySell.Invoke(12, Vector3{});
    // The listener writes to a local vector, so it is taken off before that vector goes out of
    // scope.
    engine::Log::RemoveListener(listener);
    EXPECT_EQ(I(Data::Coin), 102);
    EXPECT_THAT(RecordingCanvas::calls, Contains("HudCoin 102"));
    // GoogleTest evaluates the streamed part only when the check fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(EventHub, ResetsBuildProgressWhenTheShipIsFinished) {
    // The hub alone, without a game controller: its own listener does the reset.
    TempDir dir;
    engine::Store::OpenMain(dir.path());
    {
        engine::Runtime runtime;
        EventManager* hub =
            engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
        runtime.RunFrame(0.01f);
        ExtensionData::Set(Data::GameProgress, 4);
        hub->OnBuildFinished.Invoke(nullptr);
        EXPECT_EQ(I(Data::GameProgress), 0);
        EXPECT_EQ(I(Data::Level), 1);
    }
    engine::Store::CloseMain();
}
