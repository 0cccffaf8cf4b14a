#include "game/world/GrowingTree.h"

#include <string>
#include <unordered_set>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/EventManager.h"
#include "game/base/Item.h"
#include "game/world/TreeBranch.h"
#include "toolkit/M.h"
#include "toolkit/Rnd.h"

using engine::GameObject;
using engine::Transform;

namespace {

constexpr const char* kWoodPath = "Wood";
constexpr const char* kSplintersPath = "FX/WoodDestructFx";
constexpr float kSplintersSeconds = 5;
// A stage sinking in after a cut, or rising after a growth step.
constexpr float kSettleSeconds = 0.4f;
constexpr float kSpawnSeconds = 1;  // a sprout scaling up out of the ground
constexpr float kDropHeight = 2;    // a cut's wood appears this far above the stage's pivot
constexpr int kGrowthSecondsMin = 5, kGrowthSecondsEnd = 11;  // a growth step every 5 to 10 s
constexpr float kImminentGrowth = 2;  // a hit this close to a growth step puts it off by a second

float Ease(float s) { return M::UncSmoothStep(0, 1, s); }

bool IsBranch(const Transform* t) { return t->gameObject()->GetComponent<TreeBranch>() != nullptr; }

// The stage's smaller stage: its first child that is not a branch; null when there is none.
Transform* NextStage(const Transform* stage) {
    for (Transform* c : stage->children())
        if (!IsBranch(c)) return c;
    return nullptr;
}

template <class F>
void ForSubtree(Transform* t, const F& f) {
    f(t);
    for (Transform* c : t->children()) ForSubtree(c, f);
}

}  // namespace

void GrowingTree::Awake() {
    treePartHealthDict.clear();
    for (const TreePartHP& p : treePartThresholds)
        if (p.treePart) treePartHealthDict[p.treePart.get()] = p.hpThershold;
}

int GrowingTree::Threshold(const Transform* stage) const {
    auto it = treePartHealthDict.find(stage);
    return it != treePartHealthDict.end() ? it->second : 0;  // content lists every stage
}

void GrowingTree::SetVisible(GameObject* go, bool isVisible) {
    if (!go) return;
    if (auto* c = go->GetComponent<engine::Collider>()) c->setEnabled(isVisible);
    if (auto* r = go->GetComponent<engine::MeshRenderer>()) r->setEnabled(isVisible);
}

void GrowingTree::Start() {
    dropItem = engine::Assets::Load<Item>(kWoodPath);
    groundPos = tf()->position();
    Transform* top = tf()->childCount() > 0 ? tf()->GetChild(0) : nullptr;
    if (isSprout && Sprout) {
        Transform* sprout = Sprout.get();
        currentTreePart = sprout;
        if (top)
            ForSubtree(top, [&](Transform* t) {
                if (t != sprout && t->parent() != sprout) SetVisible(t->gameObject(), false);
            });
        SetVisible(sprout->gameObject(), true);
        for (Transform* c : sprout->children()) SetVisible(c->gameObject(), true);
        tf()->setPosition(tf()->position() + (groundPos - sprout->position()));
        StartRoutine(SpawnAnim());
        currentHp = float(Threshold(sprout->parent()));
    } else {
        currentTreePart = top;
        if (top && top->childCount() > 0)
            ForSubtree(top->GetChild(0), [](Transform* t) { SetVisible(t->gameObject(), false); });
        currentHp = float(MaxHp);
    }
    StartRoutine(WaitAndGrow());
}

void GrowingTree::TakeDamage(float damage) {
    if (felled_) return;
    currentHp -= damage;
    if (GrowthTime < kImminentGrowth) GrowthTime += 1;
    Transform* stage = currentTreePart.get();
    if (!stage) return;
    for (Transform* c : stage->children())
        if (auto* branch = c->gameObject()->GetComponent<TreeBranch>()) {
            branch->Drop();  // one branch per hit
            break;
        }
    if (currentHp < float(Threshold(stage))) {
        ItemDrop(dropCount, dropItem.get());
        DropToNextPart();
    }
}

void GrowingTree::ItemDrop(int Amount, Item* item) {
    if (!item || !currentTreePart) return;
    const Vector3 pos = currentTreePart->position() + Vector3::up() * kDropHeight;
    for (int i = 0; i < Amount; ++i) {
        Item* copy = engine::Instantiate(*item, pos, engine::Quaternion::identity());
        if (!copy) continue;
        const int x = Rnd::Rng(-1, 2);
        const int z = Rnd::Rng(-1, 2);
        if (auto* body = copy->gameObject()->GetComponent<engine::Rigidbody>())
            body->AddForce(Vector3(float(x), 0, float(z)), engine::ForceMode::VelocityChange);
    }
}

void GrowingTree::DropToNextPart() {
    Transform* stage = currentTreePart.get();
    SetVisible(stage->gameObject(), false);
    if (GameObject* fx = engine::Assets::Load<GameObject>(kSplintersPath))
        if (GameObject* copy =
                engine::Instantiate(*fx, stage->position(), engine::Quaternion::identity()))
            engine::Destroy(copy, kSplintersSeconds);
    if (stage->childCount() == 0) {
        felled_ = true;
        engine::Destroy(go());
        Singleton<EventManager>::Instance()->OnTreeDestroyed.Invoke();
        return;
    }
    // Dropping detaches, so the list is taken first.
    const std::vector<Transform*> children = stage->children();
    for (Transform* c : children)
        if (auto* branch = c->gameObject()->GetComponent<TreeBranch>()) branch->Drop();
    if (stage->childCount() == 0) return;  // only branches: nothing shown until it grows
    Transform* next = stage->GetChild(0);
    currentTreePart = next;
    for (Transform* c : next->children())
        if (IsBranch(c)) SetVisible(c->gameObject(), true);
    if (auto* r = next->gameObject()->GetComponent<engine::MeshRenderer>()) r->setEnabled(true);
    StartRoutine(SettleOnGround(true));
}

void GrowingTree::Grow() {
    Transform* stage = currentTreePart.get();
    if (!stage) return;
    Transform* parent = stage->parent();
    // The top stage hangs right under the tree's own root: nothing bigger to grow into.
    if (!parent || parent == tf() || !parent->parent()) return;
    SetVisible(stage->gameObject(), false);
    currentTreePart = parent;
    SetVisible(parent->gameObject(), true);
    for (Transform* c : parent->children())
        if (IsBranch(c)) SetVisible(c->gameObject(), true);
    currentHp = float(Threshold(parent));
    StartRoutine(SettleOnGround(false));
}

engine::Routine GrowingTree::SettleOnGround(bool enableColliderAtEnd) {
    const Vector3 start = tf()->position();
    const Vector3 target =
        currentTreePart ? start + (groundPos - currentTreePart->position()) : start;
    float t = 0;
    while (t < kSettleSeconds) {
        tf()->setPosition(start + (target - start) * Ease(t / kSettleSeconds));
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    if (enableColliderAtEnd && currentTreePart)
        if (auto* c = currentTreePart->gameObject()->GetComponent<engine::Collider>())
            c->setEnabled(true);
}

engine::Routine GrowingTree::SpawnAnim() {
    const engine::Ref<Transform> stage = currentTreePart;
    float t = 0;
    while (t < kSpawnSeconds) {
        if (!stage) co_return;
        stage->setLocalScale(Vector3::one() * Ease(t / kSpawnSeconds));
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    if (stage) stage->setLocalScale(Vector3::one());
}

engine::Routine GrowingTree::WaitAndGrow() {
    // One growth step after another for the tree's whole life.
    for (;;) {
        GrowthTime = float(Rnd::Rng(kGrowthSecondsMin, kGrowthSecondsEnd));
        while (GrowthTime > 0) {
            GrowthTime -= engine::Time::deltaTime();
            co_await engine::NextFrame{};
        }
        Grow();
    }
}

bool GrowingTree::CheckFields(FieldProblem& problem) const {
    auto bad = [&](std::string field, std::string message) {
        problem = {std::move(field), std::move(message)};
        return false;
    };
    auto name = [](const Transform* t) { return "'" + t->PathFromRoot() + "'"; };
    const Transform* root = transform();
    std::unordered_map<const Transform*, size_t> listed;
    for (size_t i = 0; i < treePartThresholds.size(); ++i) {
        const TreePartHP& p = treePartThresholds[i];
        const std::string at = "treePartThresholds[" + std::to_string(i) + "]";
        if (!p.treePart || p.treePart.get() == root || !p.treePart->IsChildOf(root))
            return bad(at + ".treePart", "expected a stage of this tree");
        if (!listed.emplace(p.treePart.get(), i).second)
            return bad(at + ".treePart", "stage " + name(p.treePart.get()) + " is listed twice");
        if (p.hpThershold >= MaxHp)
            return bad(at + ".hpThershold", "expected below MaxHp (" + std::to_string(MaxHp) +
                                                "), got " + std::to_string(p.hpThershold));
    }
    if (root->childCount() == 0)
        return bad("treePartThresholds",
                   "the tree has no stages: its first child is the top stage");
    int above = MaxHp;
    std::unordered_set<const Transform*> line;  // the stages from the top one down
    for (const Transform* stage = root->GetChild(0); stage; stage = NextStage(stage)) {
        auto it = listed.find(stage);
        if (it == listed.end())
            return bad("treePartThresholds", "stage " + name(stage) + " is not listed");
        const int hp = treePartThresholds[it->second].hpThershold;
        if (hp >= above)
            return bad("treePartThresholds[" + std::to_string(it->second) + "].hpThershold",
                       "expected below the bigger stage's " + std::to_string(above) + ", got " +
                           std::to_string(hp));
        above = hp;
        for (int c = 1; c < stage->childCount(); ++c)
            if (!IsBranch(stage->GetChild(c)))
                return bad("treePartThresholds", "stage " + name(stage) + " has a second stage " +
                                                     name(stage->GetChild(c)) +
                                                     ": only its first child may be one");
        line.insert(stage);
    }
    for (size_t i = 0; i < treePartThresholds.size(); ++i)
        if (!line.count(treePartThresholds[i].treePart.get()))
            return bad("treePartThresholds[" + std::to_string(i) + "].treePart",
                       "stage " + name(treePartThresholds[i].treePart.get()) +
                           " is not in the line of stages under the top stage");
    const bool sproutFound =
        Sprout && line.count(Sprout.get()) && Sprout.get() != root->GetChild(0);
    if (isSprout && !sproutFound)
        return bad("Sprout", "expected a stage below the top stage to sprout from");
    return true;
}

void GrowingTree::Register() {
    engine::TypeRegistry::Register<TreePartHP>("TreePartHP")
        .Field("treePart", &TreePartHP::treePart)
        .Field("hpThershold", &TreePartHP::hpThershold);
    engine::TypeRegistry::Register<GrowingTree>("GrowingTree")
        .Base<TreeBehavior>()
        .Field("MaxHp", &GrowingTree::MaxHp)
        .Field("treePartThresholds", &GrowingTree::treePartThresholds)
        .Field("GrowthTime", &GrowingTree::GrowthTime)
        .Field("dropCount", &GrowingTree::dropCount)
        .Field("isSprout", &GrowingTree::isSprout)
        .Field("Sprout", &GrowingTree::Sprout);
}
