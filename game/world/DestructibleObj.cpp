#include "game/world/DestructibleObj.h"

#include "game/base/A.h"

#include <algorithm>
#include <iterator>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/Item.h"
#include "game/enums/Layers.h"
#include "toolkit/Helper.h"
#include "toolkit/Rnd.h"

using engine::Ref;
using engine::Transform;

namespace {
constexpr float kShrinkSeconds = 2.1f;  // how long a released piece takes to vanish
constexpr float kNoColliderSize =
    1;  // the size, and so the mass, of a piece without a mesh collider
// Dropped items appear above the object, each a little higher than the last, and are thrown
// down and a unit or none to either side.
constexpr float kDropHeight = 2, kDropSpacing = 0.2f, kDropDownSpeed = -2;
constexpr int kDropSideMin = -1, kDropSideEnd = 2;  // integer draws in [min, end): -1, 0 or 1
}  // namespace

void DestructibleObj::Start() { ScriptStart(); }

void DestructibleObj::ScriptStart() {
    currentHP = float(maxHp);
    allParts.clear();
    if (DestructilbePart) {
        for (int g = 0; g < DestructilbePart->childCount(); ++g) {
            Transform* group = DestructilbePart->GetChild(g);
            for (int p = 0; p < group->childCount(); ++p) {
                Transform* piece = group->GetChild(p);
                allParts.emplace_back(piece);
                piece->gameObject()->setLayer(Layers::Piece);
                piece->gameObject()->SetActive(false);
            }
        }
    }
    // 0, H/N, 2H/N, ..., H: N + 1 values (just 0 for N = 0).
    dropThreshHolds.clear();
    for (int i = 0; i <= TotalDropCount; ++i)
        dropThreshHolds.push_back(
            i == 0 ? 0.0f : dropThreshHolds.back() + float(maxHp) / float(TotalDropCount));
    maxPartCount = int(allParts.size());
}

void DestructibleObj::TakeDamage(float damage) {
    const bool wasStanding = !Broken();
    currentHP -= damage;
    // A small turn of pitch from blow to blow, without a draw from the game's random numbers.
    static constexpr float kHitPitches[] = {1.0f, 0.95f, 1.04f, 0.98f, 1.02f};
    engine::Audio::Play(hitSound, 1, kHitPitches[hitCount_++ % std::size(kHitPitches)]);
    // The share of pieces the lost hit points call for, (1 - hp/max) * count, formed as
    // lost * count / max so that whole numbers stay whole: 80 of 100 hit points left of ten
    // pieces is 2, where 1 - 0.8 in floats gives 1.9999999 and so 1.
    const int k = maxHp != 0 ? int((float(maxHp) - currentHP) * float(maxPartCount) / float(maxHp))
                             : maxPartCount;
    Shatter(k);
    while (!dropThreshHolds.empty() && currentHP < dropThreshHolds.back()) {
        ItemDrop(1, dropItem.get());
        dropThreshHolds.pop_back();
    }
    if (Broken()) {
        if (wasStanding) {
            engine::Audio::Play(breakSound);
            A::CameraShake(kBreakShakeSeconds, kBreakShakeMagnitude);
        }
        if (WholePart)
            if (auto* c = WholePart->gameObject()->GetComponent<engine::Collider>())
                c->setEnabled(false);
    }
}

void DestructibleObj::SwapWholeForPieces() {
    if (WholePart)
        for (auto* r :
             WholePart->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(false))
            r->setEnabled(false);
    for (auto& piece : allParts)
        if (piece) piece->gameObject()->SetActive(true);
}

void DestructibleObj::Shatter(int num) {
    if (int(allParts.size()) == maxPartCount) SwapWholeForPieces();
    const int m = std::min(num, int(allParts.size()));
    for (int i = 0; i < m; ++i) {
        Ref<Transform> p = allParts.front();
        allParts.erase(allParts.begin());
        if (!p) continue;  // destroyed from outside meanwhile
        auto* mc = p->gameObject()->GetComponent<engine::MeshCollider>();
        if (mc) mc->setConvex(true);
        auto* body = p->gameObject()->AddComponent<engine::Rigidbody>();
        body->setUseGravity(true);
        const float size = mc ? mc->bounds().size().magnitude() : kNoColliderSize;
        body->setMass(size * float(shatterMassMultiplier));
        body->setDrag(float(damping));
        p->SetParent(nullptr, true);
        StartRoutine(Helper::Shrink(p.get(), kShrinkSeconds, true));
    }
}

void DestructibleObj::ItemDrop(int Amount, Item* item) {
    if (!item) return;
    for (int i = 0; i < Amount; ++i) {
        const Vector3 pos =
            tf()->position() + Vector3::up() * (kDropHeight + kDropSpacing * float(i));
        Item* copy = engine::Instantiate(*item, pos, engine::Quaternion::identity());
        if (!copy) continue;
        const int x = Rnd::Rng(kDropSideMin, kDropSideEnd);
        const int z = Rnd::Rng(kDropSideMin, kDropSideEnd);
        if (auto* body = copy->gameObject()->GetComponent<engine::Rigidbody>())
            body->AddForce(Vector3(float(x), kDropDownSpeed, float(z)),
                           engine::ForceMode::VelocityChange);
    }
}

void DestructibleObj::Register() {
    engine::TypeRegistry::Register<DestructibleObj>("DestructibleObj")
        .Field("DestructilbePart", &DestructibleObj::DestructilbePart)
        .Field("WholePart", &DestructibleObj::WholePart)
        .Field("maxHp", &DestructibleObj::maxHp)
        .Field("dropItem", &DestructibleObj::dropItem)
        .Field("TotalDropCount", &DestructibleObj::TotalDropCount)
        .Field("shatterMassMultiplier", &DestructibleObj::shatterMassMultiplier)
        .Field("damping", &DestructibleObj::damping)
        .Field("hitSound", &DestructibleObj::hitSound)
        .Field("breakSound", &DestructibleObj::breakSound);
}
