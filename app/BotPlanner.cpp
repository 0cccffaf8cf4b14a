#include "app/BotPlanner.h"

#include <limits>

namespace bot {

namespace {

float SquaredFlatDistance(engine::Vector3 a, engine::Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

const Target* Nearest(const std::vector<Target>& list, engine::Vector3 from,
                      const std::set<TargetId>& skipped,
                      float within = std::numeric_limits<float>::infinity()) {
    const Target* best = nullptr;
    float bestD = within * within;
    for (const Target& t : list) {
        if (skipped.count(t.id)) continue;
        float d = SquaredFlatDistance(t.position, from);
        if (d < bestD) {
            bestD = d;
            best = &t;
        }
    }
    return best;
}

}  // namespace

const char* GoalName(GoalKind k) {
    switch (k) {
        case GoalKind::None:
            return "nothing";
        case GoalKind::Cut:
            return "tree or ore";
        case GoalKind::Collect:
            return "item on the ground";
        case GoalKind::Sell:
            return "sell zone";
        case GoalKind::Shop:
            return "shop zone";
        case GoalKind::Build:
            return "build zone";
    }
    return "?";
}

Goal ChooseGoal(const View& v, const std::set<TargetId>& skipped) {
    const bool room = v.stack < v.capacity;
    const Target* loose = Nearest(v.looseItems, v.player, skipped, kCollectRadius);
    const Target* cut = Nearest(v.destructibles, v.player, skipped);
    if (room && loose) return {GoalKind::Collect, loose->position, loose->id};
    if (room && cut) return {GoalKind::Cut, cut->position, cut->id};
    // Full, or nothing left to cut near enough: deliver.
    if (v.gold > 0 && v.sell) return {GoalKind::Sell, *v.sell, 0};
    if (v.coins >= v.cheapestUpgrade && !v.shopTriedAtTheseCoins && v.shop)
        return {GoalKind::Shop, *v.shop, 0};
    if (v.buildable > 0 && v.build) return {GoalKind::Build, *v.build, 0};
    if (room) {
        // Everything within reach was skipped: loose items further away are still worth a walk.
        if (const Target* far = Nearest(v.looseItems, v.player, skipped))
            return {GoalKind::Collect, far->position, far->id};
    }
    return {};
}

}  // namespace bot
