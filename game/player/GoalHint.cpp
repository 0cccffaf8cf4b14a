#include "game/player/GoalHint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/A.h"
#include "game/base/EventManager.h"
#include "game/base/GameSettings.h"
#include "game/base/Item.h"
#include "game/base/PlayVariables.h"
#include "game/base/Player.h"
#include "game/economy/CanvasZone.h"
#include "game/economy/Sell.h"
#include "game/economy/Shop.h"
#include "game/enums/Tags.h"
#include "game/player/Inventory.h"
#include "game/world/DestructibleObj.h"
#include "toolkit/M.h"

namespace {
int Bit(GoalHint::Goal g) { return 1 << int(g); }
}  // namespace

std::optional<GoalHint::Goal> GoalHint::Choose(const Situation& s) {
    auto open = [&](Goal g) { return (s.done & Bit(g)) == 0; };
    // Money first: it is what the carried gold is for, and a bought upgrade speeds up the rest.
    if (s.carriesGold && open(Goal::Sell)) return Goal::Sell;
    if (s.upgradeAffordable && open(Goal::Buy)) return Goal::Buy;
    if ((s.stackFull || s.carriesBuildable) && open(Goal::Build)) return Goal::Build;
    if (open(Goal::Chop) && !s.stackFull) return Goal::Chop;
    return std::nullopt;
}

const char* GoalHint::Line(Goal goal) {
    switch (goal) {
        case Goal::Chop:
            return "WALK TO A TREE TO CHOP IT";
        case Goal::Sell:
            return "SELL YOUR GOLD ON THE $ PAD";
        case Goal::Buy:
            return "BUY AN UPGRADE IN THE SHOP";
        case Goal::Build:
            return "BRING YOUR LOAD TO THE SHIP";
    }
    return "";
}

void GoalHint::Awake() {
    EventManager* hub = Singleton<EventManager>::Instance();
    hub->OnPlayerBuySell.AddListener(this, [this](int amount, Vector3) {
        if (amount > 0) MarkDone(Goal::Sell);
        if (amount < 0) MarkDone(Goal::Buy);
    });
    hub->OnBuild.AddListener(this, [this](std::array<int, 2> info) {
        if (info[0] > 0) MarkDone(Goal::Build);
    });
}

void GoalHint::Start() {
    done_ = engine::Store::Main().GetInt(kDoneKey, 0);
    if (line) line->color.a = 0;
    if (arrow) arrow->gameObject()->SetActive(false);
}

void GoalHint::MarkDone(Goal goal) {
    if (done_ & Bit(goal)) return;
    done_ |= Bit(goal);
    engine::Store::Main().SetInt(kDoneKey, done_);
}

bool GoalHint::UpgradeAffordable() const {
    auto* panel = engine::FindObjectOfType<CanvasZone>(true);
    if (!panel) return false;
    for (engine::Button* b : {panel->AxeButton, panel->CapButton, panel->SpeedButton})
        if (b && b->gameObject()->activeSelf() && b->interactable) return true;
    return false;
}

void GoalHint::LateUpdate() {
    ::Player* player = A::Player();
    auto* inventory = player ? player->GetComponent<Inventory>() : nullptr;
    std::optional<Goal> goal;
    if (IsPlaying() && inventory && PlayVariables::Level <= lastLevel) {
        if (inventory->items.size() > 0) MarkDone(Goal::Chop);
        Situation s;
        s.done = done_;
        for (const auto& item : inventory->items) {  // looked at, never taken out
            if (!item) continue;
            (item->type == ItemType::Gold ? s.carriesGold : s.carriesBuildable) = true;
        }
        s.stackFull = int(inventory->items.size()) >= A::GS()->PLAYER_Capacity;
        s.upgradeAffordable = UpgradeAffordable();
        goal = Choose(s);
    }
    // A new goal waits for the old line to fade out, then fades in.
    const float step = fadeSeconds > 0 ? engine::Time::unscaledDeltaTime() / fadeSeconds : 1;
    if (goal != shown_) {
        alpha_ = std::max(0.0f, alpha_ - step);
        if (alpha_ <= 0) shown_ = goal;
    } else if (shown_) {
        alpha_ = std::min(1.0f, alpha_ + step);
    }
    if (line) {
        if (shown_) line->text = Line(*shown_);
        line->color.a = alpha_;
    }
    Vector3 where;
    const bool point = shown_ && goal == shown_ && player && Target(*shown_, where) &&
                       Vector3::Distance(where, player->transform()->position()) > nearEnough;
    if (arrow) {
        if (arrow->gameObject()->activeSelf() != point) arrow->gameObject()->SetActive(point);
        if (point) PlaceArrow(player->transform()->position(), where);
    }
}

bool GoalHint::Target(Goal goal, Vector3& where) {
    const Vector3 me = A::Player()->transform()->position();
    switch (goal) {
        case Goal::Sell:
            if (!Player::sell) return false;
            where = Player::sell->transform()->position();
            return true;
        case Goal::Buy:
            if (!Player::shop) return false;
            where = Player::shop->transform()->position();
            return true;
        case Goal::Build:
            if (!buildZone_)
                for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>())
                    if (c->CompareTag(Tags::Build)) {
                        buildZone_ = c;
                        break;
                    }
            if (!buildZone_) return false;
            where = buildZone_->transform()->position();
            return true;
        case Goal::Chop: {
            float best = std::numeric_limits<float>::max();
            for (DestructibleObj* d : engine::FindObjectsOfType<DestructibleObj>()) {
                if (d->currentHP <= 0) continue;
                const float dist = Vector3::Distance(d->transform()->position(), me);
                if (dist < best) {
                    best = dist;
                    where = d->transform()->position();
                }
            }
            return best < std::numeric_limits<float>::max();
        }
    }
    return false;
}

void GoalHint::PlaceArrow(Vector3 from, Vector3 to) {
    engine::Camera* cam = engine::Camera::main();
    auto* area = GetComponent<engine::RectTransform>();
    if (!cam || !area) return;
    const Vector3 a = cam->WorldToScreenPoint(from), b = cam->WorldToScreenPoint(to);
    Vector2 feet, goal;
    if (!area->ScreenPointToLocal({a.x, a.y}, feet) || !area->ScreenPointToLocal({b.x, b.y}, goal))
        return;
    Vector2 dir = goal - feet;
    if (b.z <= 0) dir = -dir;  // behind the camera: the projection mirrors it
    if (dir.magnitude() < 1e-3f) return;
    dir = dir.normalized();
    arrow->anchoredPosition = feet + dir * arrowDistance;
    // The arrow points up at rotation 0; turning counter-clockwise by the angle from up.
    const float degrees = std::atan2(-dir.x, dir.y) * M::RadDeg;
    arrow->transform()->setLocalRotation(Quaternion::Euler(0, 0, degrees));
}

void GoalHint::Register() {
    engine::TypeRegistry::Register<GoalHint>("GoalHint")
        .Field("line", &GoalHint::line)
        .Field("arrow", &GoalHint::arrow)
        .Field("lastLevel", &GoalHint::lastLevel)
        .Field("fadeSeconds", &GoalHint::fadeSeconds)
        .Field("arrowDistance", &GoalHint::arrowDistance)
        .Field("nearEnough", &GoalHint::nearEnough);
}
