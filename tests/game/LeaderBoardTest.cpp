// Leaderboard entries, boards and name labels in a game scene built in code: the rivals'
// drawn names and colours, the HUD board's reserved player row and its colours, the end
// card's board shrinking to its rows, the names over the characters for every follow type,
// the marker overlay's off-screen pointers, and the end panels keeping their entries across
// their wait.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/A.h"
#include "game/base/Character.h"
#include "game/base/LeaderBoardData.h"
#include "game/presentation/Follow.h"
#include "game/presentation/GameOver.h"
#include "game/presentation/HudMarker.h"
#include "game/presentation/HudMarkerOverlay.h"
#include "game/presentation/LeaderBoard.h"
#include "toolkit/Rnd.h"

using engine::GameObject;
using gametest::Child;
using gametest::Game;
using gametest::MainScene;
using gametest::TempDir;

namespace {

// The bot spawner's list as the test wants it: `count` characters, the scene's player at
// `playerAt` (-1: no player in the list), each with a marker.
MainScene Characters(int count, int playerAt, std::function<void(GameController&)> configure = {}) {
    MainScene s;
    s.configure = std::move(configure);
    s.extra = [count, playerAt](engine::Scene& into) {
        BotSpawner* bs = nullptr;
        Player* player = nullptr;
        for (GameObject* go : into.GetRootGameObjects()) {
            if (!bs) bs = go->GetComponent<BotSpawner>();
            if (!player) player = go->GetComponent<Player>();
        }
        player->gameObject()->AddComponent<HudMarker>();
        bs->characters.clear();
        for (int i = 0; i < count; ++i) {
            if (i == playerAt) {
                bs->characters.emplace_back(player);
                continue;
            }
            GameObject* go = GameObject::Create("Rival" + std::to_string(i), &into);
            go->transform()->setPosition({float(i) * 2, 0, 5});
            go->AddComponent<HudMarker>();
            bs->characters.emplace_back(go->AddComponent<Character>());
        }
    };
    return s;
}

class LeaderBoardTest : public gametest::QuietLog {
protected:
    void Boot(const MainScene& scene) {
        engine::Screen::Set(540, 960);
        Rnd::Seed(11);
        game_.reset();  // one game at a time
        game_ = std::make_unique<Game>(dir_.path(), &scene);
        ASSERT_TRUE(game_->Load());
        game_->Frames(1);
    }
    Game& game() { return *game_; }
    std::vector<Character*> Chars() {
        std::vector<Character*> out;
        for (auto& c : A::Characters()) out.push_back(c.get());
        return out;
    }

private:
    TempDir dir_;
    std::unique_ptr<Game> game_;
};

TEST_F(LeaderBoardTest, RivalsDrawDistinctNamesAndColoursAndThePlayerWaitsForPlayToBeNamed) {
    Boot(Characters(4, 2));
    LeaderBoardData::SetDatas();
    std::vector<Character*> c = Chars();
    ASSERT_EQ(c.size(), 4u);
    const auto& botCols = A::GC()->botCols;
    std::set<std::string> names;
    std::vector<Color> cols;
    for (int i : {0, 1, 3}) {
        const LeaderBoardData& d = c[size_t(i)]->data;
        EXPECT_FALSE(d.isPlayer);
        EXPECT_TRUE(d.isLive);
        EXPECT_FLOAT_EQ(d.score, 0);
        EXPECT_NE(std::find(A::Names.begin(), A::Names.end(), d.name), A::Names.end()) << d.name;
        EXPECT_NE(std::find(botCols.begin(), botCols.end(), d.col), botCols.end());
        names.insert(d.name);
        for (const Color& seen : cols)
            EXPECT_FALSE(seen == d.col) << "rival " << i << " repeats a colour";
        cols.push_back(d.col);
    }
    EXPECT_EQ(names.size(), 3u);
    const LeaderBoardData& p = c[2]->data;
    EXPECT_TRUE(p.isPlayer);
    EXPECT_TRUE(p.isLive);
    EXPECT_EQ(p.name, "");
    EXPECT_TRUE(p.col == A::GC()->playerCol);

    GameController::PlayerName = "Robin";
    A::CC()->Play();
    EXPECT_EQ(c[2]->data.name, "Robin");
    EXPECT_EQ(GameController::State, GameState::Playing);
}

TEST_F(LeaderBoardTest, TwentyCharactersRepeatColoursButNeverNames) {
    Boot(Characters(20, -1));
    LeaderBoardData::SetDatas();
    std::set<std::string> names;
    std::vector<Color> distinct;
    for (Character* ch : Chars()) {
        names.insert(ch->data.name);
        bool seen = false;
        for (const Color& d : distinct) seen = seen || d == ch->data.col;
        if (!seen) distinct.push_back(ch->data.col);
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_LE(distinct.size(), A::GC()->botCols.size());
    EXPECT_EQ(A::GC()->botCols.size(), 18u);
}

TEST_F(LeaderBoardTest, TheLevelLoaderGeneratesTheEntriesAtItsStart) {
    MainScene scene = Characters(3, 0);
    scene.spawner = [](GameObject& go) {
        auto* ls = go.AddComponent<LevelSpawner>();
        ls->levels.push_back(nullptr);  // one level with nothing to spawn
        return ls;
    };
    Boot(scene);
    std::vector<Character*> c = Chars();
    EXPECT_TRUE(c[0]->data.isPlayer);
    EXPECT_FALSE(c[1]->data.name.empty());
    EXPECT_FALSE(c[2]->data.name.empty());
    EXPECT_TRUE(c[1]->data.isLive);
}

TEST(LeaderBoardSort, LiveFirstHighestFirstNaNLowestEqualsKeepTheirOrder) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<LeaderBoardData> d = {
        {"a", 1, 0, false, true, {}}, {"b", nan, 0, false, true, {}}, {"c", 5, 0, false, false, {}},
        {"d", 3, 0, true, true, {}},  {"e", 1, 0, false, true, {}},   {"f", 9, 0, false, false, {}},
    };
    std::vector<LeaderBoardData*> p = LeaderBoardData::Pointers(d);
    LeaderBoardData::Sort(p);
    std::string order;
    for (auto* e : p) order += e->name;
    EXPECT_EQ(order, "daebfc");
    EXPECT_EQ(LeaderBoardData::PlayerIdx(p), 0);
    p.erase(p.begin());
    EXPECT_EQ(LeaderBoardData::PlayerIdx(p), -1);
}

TEST(LeaderBoardFormat, KeysFillInTheTemplateAndAbsentOnesAreSkipped) {
    LeaderBoardData d("Ann", 2.5f, 40, false, true, {});
    struct Case {
        const char* format;
        int place;
        const char* shown;
    } cases[] = {
        {"(place). (name)", 4, "4. Ann"}, {"(name)", 4, "Ann"},      {"(score)", 1, "2.5"},
        {"(score2) pts", 1, "40 pts"},    {"no keys", 3, "no keys"},
    };
    for (const Case& c : cases) EXPECT_EQ(d.Format(c.format, c.place), c.shown) << c.format;
}

// A board of `rows` rows, each an image with its name label as child 0.
LeaderBoard* MakeBoard(GameObject& parent, bool isHud, int rows, float height = 500) {
    GameObject* go = Child(parent, "Board");
    go->SetActive(false);  // the rows and paths first: the board reads them as it is created
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {400, height};
    for (int i = 0; i < rows; ++i) {
        GameObject* row = Child(*go, "Row");
        row->AddComponent<engine::Image>();
        Child(*row, "Name")->AddComponent<engine::Text>()->color = Color(0.1f, 0.2f, 0.3f, 1);
    }
    auto* board = go->AddComponent<LeaderBoard>();
    board->isHud = isHud;
    board->nameChild = "0";
    board->nameFormat = "(place) (name)";
    go->SetActive(true);
    return board;
}

struct RowView {
    bool shown;
    std::string name;
};
std::vector<RowView> Rows(LeaderBoard& b) {
    std::vector<RowView> out;
    for (auto& p : b.places) out.push_back({p.row->activeSelf(), p.nameTxt->text});
    return out;
}

TEST_F(LeaderBoardTest, TheHudBoardListsTheTopAndKeepsItsLastRowForAPlayerRankedBelow) {
    Boot(Characters(1, 0));
    struct Case {
        int playerAt;
        std::vector<std::string> shown;  // "" for a hidden row
    } cases[] = {
        {3, {"1 R0", "2 R1", "4 You"}},
        {1, {"1 R0", "2 You", ""}},
        {4, {"1 R0", "2 R1", "5 You"}},
    };
    GameObject* root = GameObject::Create("Hud");
    for (const Case& c : cases) {
        std::vector<LeaderBoardData> d;
        for (int i = 0; i < 5; ++i)
            d.emplace_back(
                i == c.playerAt ? "You" : "R" + std::to_string(i < c.playerAt ? i : i - 1),
                float(10 - i), 0, i == c.playerAt, true, Color(0.1f * float(i), 0, 0, 1));
        LeaderBoard* board = MakeBoard(*root, true, 3);
        board->Data(LeaderBoardData::Pointers(d));
        std::vector<RowView> rows = Rows(*board);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(rows[i].shown, !c.shown[i].empty())
                << "player at " << c.playerAt << ", row " << i;
            if (rows[i].shown) {
                EXPECT_EQ(rows[i].name, c.shown[i]);
            }
        }
    }
}

TEST_F(LeaderBoardTest, HudRowColoursFollowTheFixedOrCharacterColourSetting) {
    Boot(Characters(1, 0));
    const Color rival(0, 1, 0, 1), player(1, 0, 0, 1);
    std::vector<LeaderBoardData> d = {{"Rival", 5, 0, false, true, rival},
                                      {"You", 1, 0, true, true, player}};
    GameController* gc = A::GC();
    for (bool fixed : {true, false}) {
        gc->isLbhBgColConst = fixed;
        LeaderBoard* board = MakeBoard(*GameObject::Create("Hud"), true, 2);
        board->Data(LeaderBoardData::Pointers(d));
        const auto& r = board->places;
        if (fixed) {
            EXPECT_TRUE(r[0].bgImg->color == gc->LbhBotCol);
            EXPECT_TRUE(r[1].bgImg->color == gc->LbhPlayerCol);
            EXPECT_TRUE(r[0].nameTxt->color == rival);
            EXPECT_TRUE(r[1].nameTxt->color == player);
        } else {
            EXPECT_TRUE(r[0].bgImg->color == rival);
            EXPECT_TRUE(r[1].bgImg->color == player);
            EXPECT_TRUE(r[0].nameTxt->color == gc->LbhBotCol);
            EXPECT_TRUE(r[1].nameTxt->color == gc->LbhPlayerCol);
        }
    }
}

TEST_F(LeaderBoardTest, AnEndBoardShrinksToItsEntriesAndShowsNoPlaces) {
    Boot(Characters(1, 0));
    GameController* gc = A::GC();
    gc->isLbgNameUseCol = false;  // names keep the label's own colour
    std::vector<LeaderBoardData> d = {{"A", 3, 0, false, true, Color(0, 1, 0, 1)},
                                      {"B", 2, 0, true, true, Color(1, 0, 0, 1)},
                                      {"C", 1, 0, false, true, Color(0, 0, 1, 1)}};
    LeaderBoard* board = MakeBoard(*GameObject::Create("Card"), false, 5, 500);
    board->Data(LeaderBoardData::Pointers(d));
    EXPECT_FLOAT_EQ(board->GetComponent<engine::RectTransform>()->rect().height, 300);
    std::vector<RowView> rows = Rows(*board);
    EXPECT_EQ(rows[0].name, "0 A");
    EXPECT_EQ(rows[1].name, "0 B");
    EXPECT_EQ(rows[2].name, "0 C");
    EXPECT_FALSE(rows[3].shown);
    EXPECT_FALSE(rows[4].shown);
    EXPECT_TRUE(board->places[1].bgImg->color == gc->LbgPlayerCol);
    EXPECT_TRUE(board->places[0].bgImg->color == gc->LbgBotCol);
    EXPECT_TRUE(board->places[0].nameTxt->color == Color(0.1f, 0.2f, 0.3f, 1));
}

int WorldLabels() {
    int n = 0;
    engine::Transform* gc = A::GC()->tf();
    for (int i = 0; i < gc->childCount(); ++i)
        n += gc->GetChild(i)->gameObject()->GetComponent<Follow>() ? 1 : 0;
    return n;
}

TEST_F(LeaderBoardTest,
       EveryFollowTypeShowsAndClearsTheNamesItShouldWithCapitalsOnlyAboveCharacters) {
    struct Case {
        FollowType type;
        bool marker;      // the marker carries the name
        int worldLabels;  // world-space labels after level load and play
    } cases[] = {
        {FollowType::None, false, 0},
        {FollowType::Hud, true, 0},
        {FollowType::HudPointer, true, 0},
        {FollowType::HudPointerOff, true, 0},
        {FollowType::Follow, true, 3},
        {FollowType::FollowPointer, true, 3},
        {FollowType::FollowPointerOff, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Boot(Characters(2, 1, [&](GameController& gc) {
            gc.followType = c.type;
            gc.isNameUppercase = true;
        }));
        LeaderBoardData::SetDatas();
        GameController::PlayerName = "Mixed Case";
        A::CC()->Play();
        Character* rival = Chars()[0];
        Character* player = Chars()[1];
        EXPECT_EQ(player->data.name, "Mixed Case") << "entries keep the name as typed";
        EXPECT_EQ(player->hwp ? player->hwp->text : "", c.marker ? "MIXED CASE" : "");
        EXPECT_EQ(WorldLabels(), c.worldLabels) << "one for the rival, two for the player";
        if (c.marker) {
            EXPECT_FLOAT_EQ(rival->hwp->pointerSize, 0.06f * 540);
            EXPECT_TRUE(rival->hwp->character.get() == rival);
            EXPECT_FLOAT_EQ(Singleton<HudMarkerOverlay>::Instance()->style.fontSize, 32);
            EXPECT_FLOAT_EQ(Singleton<HudMarkerOverlay>::Instance()->style.contentOffset.y,
                            -1.6f * 0.06f * 540);
        }
        if (c.worldLabels) {
            EXPECT_EQ(player->followTmp->text, "MIXED CASE");
        }
        A::GameOver(false);
        if (c.marker) {
            EXPECT_EQ(rival->hwp->text, "");
            EXPECT_FLOAT_EQ(rival->hwp->pointerSize, 0);
        } else {
            EXPECT_FALSE(rival->hwp) << "without names the marker is never touched";
        }
        if (c.worldLabels) {
            EXPECT_EQ(rival->followTmp->text, "");
        }
        EXPECT_FALSE(rival->data.name.empty()) << "the entry keeps its name for the end card";
    }
}

TEST(HudMarkerRules, WhatEachFollowTypeShows) {
    struct Case {
        FollowType type;
        bool label, pointer, pointerText;
    } cases[] = {
        {FollowType::None, false, false, false},
        {FollowType::Hud, true, false, false},
        {FollowType::HudPointer, true, true, true},
        {FollowType::HudPointerOff, true, true, false},
        {FollowType::Follow, false, false, false},
        {FollowType::FollowPointer, false, true, true},
        {FollowType::FollowPointerOff, false, true, false},
    };
    for (const Case& c : cases) {
        auto s = HudMarkerOverlay::Rules(c.type, true, 0, 3, 3);
        EXPECT_EQ(s.label, c.label) << int(c.type);
        EXPECT_EQ(s.pointer, c.pointer) << int(c.type);
        EXPECT_EQ(s.pointerText, c.pointerText) << int(c.type);
        auto dead = HudMarkerOverlay::Rules(c.type, false, 0, 3, 3);
        EXPECT_FALSE(dead.label || dead.pointer) << "entries that are not live show nothing";
    }
    EXPECT_FALSE(HudMarkerOverlay::Rules(FollowType::HudPointer, true, 0, 3, 4).pointer)
        << "more characters than the live count hides the pointers";
    EXPECT_TRUE(HudMarkerOverlay::Rules(FollowType::HudPointer, true, 1, 3, 4).pointer);
}

TEST_F(LeaderBoardTest, ARivalBehindTheCameraGetsAPointerAtTheEdgeTowardsItsSide) {
    Boot(Characters(2, 1, [](GameController& gc) {
        gc.followType = FollowType::HudPointer;
        gc.showFollowLive = 5;
    }));
    GameObject* camGo = GameObject::Create("Cam");
    camGo->setTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    ASSERT_EQ(engine::Camera::main(), cam);
    LeaderBoardData::SetDatas();
    game().Frames(1);  // the markers sign up at their start
    Character* rival = Chars()[0];
    Character* player = Chars()[1];
    player->tf()->setPosition({0, 0, 10});  // in view

    struct Case {
        Vector3 at;
        bool onScreen;
        int side;  // sign of the pointer's x direction; 0: straight down
    } cases[] = {
        {{0, 0, -10}, false, 0},  // straight behind
        {{5, 0, -10}, false, 1},  // behind, to the right: the mirrored projection is undone
        {{-5, 0, -10}, false, -1}, {{60, 0, 10}, false, 1},  // in front, far right of the view
        {{0, 0, 10}, true, 0},
    };
    const float w = 540, h = 960;
    for (const Case& c : cases) {
        rival->tf()->setPosition(c.at);
        auto items = Singleton<HudMarkerOverlay>::Instance()->Layout(*cam, w, h);
        const HudMarkerOverlay::Item* it = nullptr;
        for (auto& i : items)
            if (i.marker == rival->hwp.get()) it = &i;
        ASSERT_NE(it, nullptr) << c.at.x << " " << c.at.z;
        EXPECT_EQ(it->place.onScreen, c.onScreen) << c.at.x << " " << c.at.z;
        if (c.onScreen) continue;
        EXPECT_TRUE(it->pointer && it->pointerText);
        const Vector2 p = it->place.pos;
        const float m = rival->hwp->pointerSize;
        bool onEdge = std::fabs(p.x - m) < 0.5f || std::fabs(p.x - (w - m)) < 0.5f ||
                      std::fabs(p.y - m) < 0.5f || std::fabs(p.y - (h - m)) < 0.5f;
        EXPECT_TRUE(onEdge) << p.x << ", " << p.y;
        if (c.side == 0) {
            EXPECT_NEAR(it->place.dir.x, 0, 1e-3f);
            EXPECT_GT(it->place.dir.y, 0) << "down the screen, towards the near side";
        } else {
            EXPECT_EQ(it->place.dir.x > 0 ? 1 : -1, c.side) << c.at.x << " " << c.at.z;
        }
    }
}

TEST_F(LeaderBoardTest, AScorePopUpShowsTheWholeNumberAtTheCharacterAndGoesAway) {
    Boot(Characters(1, 0));
    Character* c = Chars()[0];
    c->tf()->setPosition({3, 1, 2});
    const int before = A::GC()->tf()->childCount();
    c->AddScore(Vector3::zero(), 7.9f, 0.5f);
    ASSERT_EQ(A::GC()->tf()->childCount(), before + 1);
    engine::Transform* pop = A::GC()->tf()->GetChild(before);
    EXPECT_TRUE(pop->position() == Vector3(3, 1, 2));
    EXPECT_EQ(pop->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text, "+7");
    game().Frames(40);
    EXPECT_EQ(A::GC()->tf()->childCount(), before);
}

TEST_F(LeaderBoardTest, AnEndPanelShowsTheEntriesOfItsCallEvenWhenACharacterIsGoneByThen) {
    MainScene scene = Characters(3, 2);
    scene.canvas = [](GameObject& root) {
        auto* cc = root.AddComponent<CanvasController>();
        GameObject* panel = Child(root, "TimeUp");
        cc->gameOverComplete = panel->AddComponent<GameOver>();
        cc->gameOverComplete->leaderBoard = MakeBoard(*panel, false, 3, 300);
        cc->hud = Child(root, "HUD");
    };
    Boot(scene);
    LeaderBoardData::SetDatas();
    const std::string first = Chars()[0]->data.name;
    A::CC()->GameOver(0.5f, 0, 0, 1, LeaderBoardData::GetDatas(), true);
    engine::Runtime::Current().Destroy(Chars()[0]->gameObject());
    game().Frames(45);
    LeaderBoard* board = A::CC()->gameOverComplete->leaderBoard.get();
    ASSERT_TRUE(A::CC()->gameOverComplete->gameObject()->activeSelf());
    EXPECT_EQ(board->places[0].nameTxt->text, "0 " + first);
    EXPECT_TRUE(board->places[2].row->activeSelf());
}

}  // namespace
