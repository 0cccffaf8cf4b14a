#include "app/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/BotSteering.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/base/A.h"
#include "game/base/GameSettings.h"
#include "game/base/Item.h"
#include "game/base/Player.h"
#include "game/data/ExtensionData.h"
#include "game/economy/Shop.h"
#include "game/enums/Layers.h"
#include "game/enums/Tags.h"
#include "game/flow/GameController.h"
#include "game/player/Inventory.h"

using engine::Vector2;
using engine::Vector3;

namespace {

using bot::kTuning;

float FlatDistance(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The object's collider bounds, or a point at its position.
engine::Bounds BoundsOf(engine::GameObject* go) {
    if (auto* c = go->GetComponent<engine::Collider>()) return c->bounds();
    if (auto* c = go->GetComponentInChildren<engine::Collider>()) return c->bounds();
    // Zero extents give a tree or ore without a collider the radius 0, so it is reached by its
    // centre.
    return engine::Bounds(go->transform()->position(), Vector3{});
}

std::string Where(Vector3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", double(p.x), double(p.z));
    return buf;
}

Vector2 ScreenCentre() {
    return {float(engine::Screen::width()) * 0.5f, float(engine::Screen::height()) * 0.4f};
}

// One sum is enough because Observe only looks at how much it rises between frames.
int UpgradeLevels() {
    return ExtensionData::Get<int>(Data::AxeLevel) + ExtensionData::Get<int>(Data::PlayerCap) +
           ExtensionData::Get<int>(Data::PlayerSpeedLvl);
}

}  // namespace

AutoPlayer::AutoPlayer(engine::InputSystem& input, Settings settings)
    : print([](const std::string& s) {
          // Flushed line by line, so that progress shows at once even when stdout goes to a pipe
          // or a file.
          std::fputs((s + "\n").c_str(), stdout);
          std::fflush(stdout);
      }),
      input_(input),
      settings_(settings) {}

std::string AutoPlayer::LevelLine(const AutoPlayLevel& l) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "autoplay: level %d completed in %.1f s: coins %d, sold %d, spent %d, upgrades "
                  "%d, delivered %d",
                  l.level, double(l.seconds), l.coins, l.sold, l.spent, l.upgrades, l.delivered);
    return buf;
}

void AutoPlayer::Fail(const std::string& why) {
    if (exitCode_) return;
    std::ostringstream s;
    s << "autoplay: stuck at level " << GameController::Level << " after "
      << int(engine::Time::timeSinceLevelLoad()) << " s of game time: " << why;
    if (goal_.kind != bot::GoalKind::None)
        s << "; going to the " << bot::GoalName(goal_.kind) << " at " << Where(goal_.position);
    s << "; character at " << Where(view_.player) << ", stack " << view_.stack << "/"
      << view_.capacity << ", coins " << view_.coins;
    std::fprintf(stderr, "%s\n", s.str().c_str());
    Release();
    exitCode_ = 1;
}

// Only queues the event, so held_ says what has been sent, not what the game has seen. The anchor
// is provisional until Walk reads back where the press landed.
void AutoPlayer::Press(Vector2 p) {
    input_.Enqueue(engine::InputEvent::Down(p));
    held_ = true;
    anchor_ = finger_ = p;
}

void AutoPlayer::MoveTo(Vector2 p) {
    // A finger at rest sends nothing, so walking on along the same heading adds no events to the
    // queue.
    if (p.x == finger_.x && p.y == finger_.y) return;
    input_.Enqueue(engine::InputEvent::Move(p));
    finger_ = p;
}

// May be called every frame: only the first call after a press queues an Up, at the last position
// sent. A press still waiting for its anchor is dropped too.
void AutoPlayer::Release() {
    pressPending_ = false;
    if (!held_) return;
    input_.Enqueue(engine::InputEvent::Up(finger_));
    held_ = false;
}

void AutoPlayer::Tap(Vector2 p) {
    // There is one pointer, so a finger that is steering has to be lifted before the tap. held_
    // stays false afterwards and the next Walk starts with a new press.
    Release();
    input_.Enqueue(engine::InputEvent::Down(p));
    input_.Enqueue(engine::InputEvent::Up(p));  // the latch gives it its own frame
}

void AutoPlayer::Walk(Vector3 dir, float) {
    if (!held_) {
        Press(ScreenCentre());
        pressPending_ = true;
        return;
    }
    if (pressPending_) {
        // The game anchors the joystick where the press lands; the finger moves only after
        // that frame, or the anchor would land on the moved finger.
        if (!engine::Input::GetMouseButton(0)) return;
        pressPending_ = false;
        anchor_ = finger_ = {engine::Input::mousePosition().x, engine::Input::mousePosition().y};
        return;
    }
    MoveTo(bot::JoystickFinger(anchor_, dir, kTuning.fingerPixels));
}

// Standing still means having no finger down; walking again costs a new press and a new anchor.
void AutoPlayer::Stand() { Release(); }

void AutoPlayer::OnLevelScene() {
    levelStarted_ = levelReported_ = false;
    current_ = {};
    lastStack_ = lastGold_ = 0;
    goal_ = {};
    skipped_.clear();
    skipUntil_.clear();
    stuck_.Reset();
    detours_ = 0;
    arrivedAt_ = shopArrived_ = -1;
    shopTriedCoins_ = -1;
    lastProgressTime_ = 0;
    nextStartTap_ = kTuning.settleSeconds;  // a moment for the scene to settle
    scanCountdown_ = 0;
    held_ = false;  // a reload releases nothing by itself, but the game starts from a fresh press
}

bool AutoPlayer::Blocked(Vector3 from, Vector3 dir) const {
    // Pieces, the ground and items never stand in the way.
    constexpr int kSeeThrough = Layers::Mask(Layers::Piece) | Layers::GroundMask |
                                Layers::ItemMask | engine::Physics::IgnoreRaycastLayer;
    Vector3 origin{from.x, from.y + kTuning.rayHeight, from.z};
    engine::RaycastHit hit;
    // Up to the goal's own edge: a tree is no obstacle on the way to itself.
    float look = std::min(
        kTuning.lookAhead,
        std::max(0.0f, FlatDistance(from, goal_.position) - goalRadius_ - kTuning.goalClearance));
    if (look <= kTuning.minLook) return false;
    if (!engine::Physics::Raycast(origin, dir, hit, look, ~kSeeThrough,
                                  engine::QueryTriggerInteraction::Ignore))
        return false;
    // The character's own colliders never block it.
    if (hit.collider && A::Player() &&
        hit.collider->gameObject()->transform()->IsChildOf(A::Player()->transform()))
        return false;
    return true;
}

void AutoPlayer::Observe(float now) {
    view_ = {};
    Player* player = A::Player();
    if (!player) return;
    view_.player = player->transform()->position();
    Inventory* inv = player->gameObject()->GetComponent<Inventory>();
    if (inv) {
        for (const auto& ref : inv->items) {
            Item* it = ref.get();
            if (!it) continue;
            ++view_.stack;
            (it->type == ItemType::Gold ? view_.gold : view_.buildable)++;
        }
    }
    GameSettings* gs = A::GS();
    view_.capacity = gs->PLAYER_Capacity;
    view_.coins = ExtensionData::Get<int>(Data::Coin);
    for (int price : {gs->PLAYER_AxePrice, gs->PLAYER_SpeedPrice, gs->PLAYER_CapacityPrice})
        if (price > 0) view_.cheapestUpgrade = std::min(view_.cheapestUpgrade, price);
    view_.shopTriedAtTheseCoins = shopTriedCoins_ == view_.coins;

    // The scene as it stands: trees and ores by tag, loose items on their layer, the zones.
    std::set<const engine::GameObject*> stacked;
    if (inv)
        for (const auto& ref : inv->items)
            if (Item* it = ref.get()) stacked.insert(it->gameObject());
    // Finding them means walking the whole scene: done a few times a second, the rest of the
    // time the found objects are only read (those destroyed meanwhile read as empty).
    if (scanCountdown_-- <= 0) {
        scanCountdown_ = kTuning.scanFrames;
        tagged_.clear();
        for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>()) {
            const std::string& tag = t->gameObject()->tag();
            if (tag == Tags::Destructible || tag == Tags::Sell || tag == Tags::Shop ||
                tag == Tags::Build)
                tagged_.emplace_back(t->gameObject());
        }
        items_.clear();
        for (Item* it : engine::FindObjectsOfType<Item>()) items_.emplace_back(it);
    }
    zones_.clear();
    for (const engine::Ref<engine::GameObject>& ref : tagged_) {
        engine::GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy()) continue;
        const std::string& tag = go->tag();
        if (tag == Tags::Destructible) {
            // Broken: its intact model is gone and the axe has nothing left to hit.
            if (auto* c = go->GetComponent<engine::Collider>(); c && !c->enabled()) continue;
            engine::Bounds b = BoundsOf(go);
            view_.destructibles.push_back(
                {go->instanceId(), b.center, std::max(b.extents.x, b.extents.z)});
        } else {
            engine::Bounds b = BoundsOf(go);
            zones_[tag] = b;
            (tag == Tags::Sell   ? view_.sell
             : tag == Tags::Shop ? view_.shop
                                 : view_.build) = b.center;
        }
    }
    for (const engine::Ref<Item>& ref : items_) {
        Item* it = ref.get();
        if (!it) continue;
        engine::GameObject* go = it->gameObject();
        if (!go->activeInHierarchy() || go->layer() != Layers::Item || !it->touchedGround ||
            stacked.count(go))
            continue;
        auto* c = go->GetComponent<engine::Collider>();
        if (c && !c->enabled()) continue;  // flying or built: only code moves it now
        view_.looseItems.push_back({go->instanceId(), go->transform()->position(), 0});
    }
    for (auto it = skipUntil_.begin(); it != skipUntil_.end();) {
        if (now >= it->second) {
            skipped_.erase(it->first);
            it = skipUntil_.erase(it);
        } else {
            ++it;
        }
    }

    // What changed since the last frame: the run's own account of the level.
    auto inZone = [&](const char* tag) {
        auto z = zones_.find(tag);
        return z != zones_.end() && view_.player.x >= z->second.min().x &&
               view_.player.x <= z->second.max().x && view_.player.z >= z->second.min().z &&
               view_.player.z <= z->second.max().z;
    };
    int coinDelta = view_.coins - lastCoins_;
    (coinDelta > 0 ? current_.sold : current_.spent) += std::abs(coinDelta);
    int upgrades = UpgradeLevels();
    if (upgrades > lastUpgrades_) current_.upgrades += upgrades - lastUpgrades_;
    int left = std::max(0, lastStack_ - view_.stack);
    int soldItems = inSell_ ? std::max(0, lastGold_ - view_.gold) : 0;
    current_.delivered += std::max(0, left - soldItems);
    const Progress progress{view_.coins, view_.stack, int(view_.destructibles.size()),
                            int(view_.looseItems.size()),
                            ExtensionData::Get<int>(Data::GameProgress)};
    if (progress != lastProgress_ || coinDelta != 0 || upgrades != lastUpgrades_)
        lastProgressTime_ = now;
    lastProgress_ = progress;
    lastCoins_ = view_.coins;
    lastUpgrades_ = upgrades;
    lastStack_ = view_.stack;
    lastGold_ = view_.gold;
    inSell_ = inZone(Tags::Sell);
}

bool AutoPlayer::ReachedGoal(const bot::Goal& g) const {
    switch (g.kind) {
        case bot::GoalKind::Cut: {
            for (const bot::Target& t : view_.destructibles)
                if (t.id == g.id)
                    return FlatDistance(view_.player, t.position) - t.radius < kTuning.cutReach;
            return false;
        }
        case bot::GoalKind::Collect:
            return FlatDistance(view_.player, g.position) < kTuning.collectReach;
        case bot::GoalKind::Sell:
        case bot::GoalKind::Shop:
        case bot::GoalKind::Build: {
            const char* tag = g.kind == bot::GoalKind::Sell   ? Tags::Sell
                              : g.kind == bot::GoalKind::Shop ? Tags::Shop
                                                              : Tags::Build;
            auto z = zones_.find(tag);
            if (z == zones_.end()) return false;
            // Well inside, so that the trigger surely holds the character.
            float mx = std::max(0.0f, z->second.extents.x - kTuning.zoneMargin);
            float mz = std::max(0.0f, z->second.extents.z - kTuning.zoneMargin);
            return std::abs(view_.player.x - z->second.center.x) <= mx &&
                   std::abs(view_.player.z - z->second.center.z) <= mz;
        }
        case bot::GoalKind::None:
            return true;
    }
    return true;
}

void AutoPlayer::UpdateShop(float now) {
    if (shopArrived_ < 0) shopArrived_ = now;
    Shop* shop = Player::shop.get();
    engine::Transform* panel = shop ? shop->ShopUI : nullptr;
    bool open = panel && panel->gameObject()->activeInHierarchy() &&
                panel->localScale().x >= kTuning.shopOpenScale;
    if (!open) {
        if (now - shopArrived_ > kTuning.shopPanelSeconds)
            shopTriedCoins_ = view_.coins;  // no panel: come back with more coins
        return;
    }
    if (now < nextShopTap_) return;
    engine::Camera* cam = A::Cam();
    for (engine::Button* b : panel->gameObject()->GetComponentsInChildren<engine::Button>()) {
        if (!b->IsInteractable()) continue;
        auto* rt = b->gameObject()->GetComponent<engine::RectTransform>();
        std::array<Vector2, 4> corners;
        std::optional<Vector2> at;
        if (rt && rt->GetScreenCorners(corners)) {
            at =
                Vector2{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        } else if (cam) {
            at = bot::ScreenPointOf(*cam, b->transform()->position());
        }
        if (!at) continue;
        Tap(*at);
        nextShopTap_ = now + kTuning.shopTapSeconds;
        return;
    }
    shopTriedCoins_ = view_.coins;  // nothing affordable on offer
}

void AutoPlayer::Play(float now) {
    Player* player = A::Player();
    if (!player) return Fail("there is no character (no Player component in the scene)");
    // The ship is finished: the game walks the character aboard by itself.
    auto* own = player->gameObject()->GetComponent<engine::Collider>();
    if (own && !own->enabled()) return Stand();

    bot::Goal g = bot::ChooseGoal(view_, skipped_);
    if (g.kind != goal_.kind || g.id != goal_.id) {
        stuck_.Reset();
        detours_ = 0;
        detourUntil_ = 0;
        avoidSide_ = 0;
        arrivedAt_ = shopArrived_ = -1;
    }
    goal_ = g;
    goalRadius_ = 0;
    for (const bot::Target& t : view_.destructibles)
        if (g.kind == bot::GoalKind::Cut && t.id == g.id) goalRadius_ = t.radius;
    if (g.kind == bot::GoalKind::None) return Stand();

    if (ReachedGoal(g)) {
        Stand();
        stuck_.Reset();
        if (arrivedAt_ < 0) arrivedAt_ = now;
        if ((g.kind == bot::GoalKind::Cut || g.kind == bot::GoalKind::Collect) &&
            now - arrivedAt_ > kTuning.stuckAtTargetSeconds) {
            skipped_.insert(g.id);  // it will not fall or be picked: another one first
            skipUntil_.push_back({g.id, now + kTuning.skipStuckSeconds});
        }
        if (g.kind == bot::GoalKind::Shop) UpdateShop(now);
        return;
    }
    arrivedAt_ = -1;

    Vector3 to = g.position - view_.player;
    to.y = 0;
    if (now < detourUntil_) {
        to = detourDir_;
    } else if (stuck_.Update(now, FlatDistance(view_.player, g.position))) {
        if (++detours_ > kTuning.detoursBeforeSkip && g.id != 0) {
            skipped_.insert(g.id);
            skipUntil_.push_back({g.id, now + kTuning.skipBlockedSeconds});
        } else {
            // Sideways for a moment, alternating sides.
            float side = (detours_ % 2) ? 1.0f : -1.0f;
            detourDir_ = Vector3{to.z * side, 0, -to.x * side};
            detourUntil_ = now + kTuning.detourSeconds;
            to = detourDir_;
        }
    }
    std::optional<Vector3> free = bot::FreeHeading(
        to, [&](Vector3 d) { return Blocked(view_.player, d); }, kTuning.headingStep, avoidSide_);
    if (free) {
        float side = bot::TurnSide(to, *free);
        if (side != 0) avoidSide_ = side;
    }
    Walk(free ? *free : to, now);
}

void AutoPlayer::BeforeFrame() {
    if (exitCode_) return;
    if (tapFrames_ > 0) --tapFrames_;
    const float now = engine::Time::timeSinceLevelLoad();
    if (now < lastNow_) OnLevelScene();  // the scene was loaded again: the next level
    lastNow_ = now;
    // Until the new scene's first frame has run, the game state is still the old scene's.
    if (now <= 0) return;

    switch (GameController::State) {
        case GameState::Starting:
        case GameState::Pause:
            Release();
            if (!levelStarted_ && A::Player()) {
                levelStarted_ = true;
                lastCoins_ = ExtensionData::Get<int>(Data::Coin);
                lastUpgrades_ = UpgradeLevels();
                print("autoplay: level " + std::to_string(GameController::Level) +
                      " starts, ship progress " + std::to_string(GameController::GamePorgress));
            }
            if (now >= nextStartTap_) {
                Tap(ScreenCentre());  // play begins with a touch
                nextStartTap_ = now + kTuning.startTapSeconds;
            }
            break;
        case GameState::Playing:
            Observe(now);
            Play(now);
            break;
        case GameState::LevelCompleted:
            Release();
            if (!levelReported_) {
                Observe(now);
                levelReported_ = true;
                current_.level = GameController::Level - 1;  // the counter went up with the ship
                current_.seconds = now;
                current_.coins = view_.coins;
                done_.push_back(current_);
                print(LevelLine(current_));
                if (int(done_.size()) >= settings_.levels) exitCode_ = 0;
            }
            break;
        case GameState::GameOver:
            Fail("the game is over (the countdown ran out)");
            break;
        default:
            break;
    }
    if (exitCode_) return;
    if (now > settings_.levelTimeLimit)
        Fail("the level took longer than " + std::to_string(int(settings_.levelTimeLimit)) + " s");
    else if (GameController::State == GameState::Playing &&
             now - lastProgressTime_ > settings_.idleTimeLimit)
        Fail("nothing changed for " + std::to_string(int(settings_.idleTimeLimit)) +
             " s (no item picked, sold or built, no coin earned)");
}
