#include "game/base/Character.h"

#include <cmath>

#include <cctype>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/base/A.h"
#include "game/base/BoardSettings.h"
#include "game/leftovers/BotSpawner.h"
#include "game/presentation/Follow.h"
#include "game/presentation/HudMarker.h"
#include "game/presentation/HudMarkerOverlay.h"
#include "toolkit/Crt.h"
#include "toolkit/M.h"

namespace {

bool HasWorldLabel(FollowType t) {
    return t == FollowType::Follow || t == FollowType::FollowPointer;
}

}  // namespace

HudMarker* Character::Marker() {
    if (!hwp) hwp = GetComponent<HudMarker>();
    return hwp.get();
}

std::string Character::ShownName() const {
    std::string s = data.name;
    if (A::Board()->isNameUppercase)
        for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

void Character::CreateName(const LeaderBoardData& lbd) {
    data = lbd;
    const FollowType followType = A::FollowType();
    if (followType == FollowType::None) return;
    if (HudMarker* m = Marker()) {
        const float size = kMarkerScreenShare * float(engine::Screen::width());
        m->pointerSize = size;
        engine::GuiStyle& style = Singleton<HudMarkerOverlay>::Instance()->style;
        style.fontSize = float(M::RoundInt(size));
        style.contentOffset = Vector2(0, -1.6f * size);  // lifts the name above the marker
        m->text = ShownName();
        m->color = data.col;
        m->character = this;
    }
    if (!HasWorldLabel(followType)) return;
    engine::GameObject* label = Crt::Go(engine::Assets::Load<engine::GameObject>(kFollowNamePath),
                                        Tf(tf()->position()), "", A::GCTf());
    if (!label) return;  // the loader has said what is wrong with the template
    if (Follow* f = label->GetComponent<Follow>()) f->followTf = tf();
    engine::Transform* first =
        label->transform()->childCount() > 0 ? label->transform()->GetChild(0) : nullptr;
    followTmp = first ? first->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (followTmp) {
        followTmp->text = ShownName();
        followTmp->color = data.col;
        // A dark name gets a light ring and a light one a dark ring, so it reads over the island.
        if (auto* ring = followTmp->gameObject()->GetComponent<engine::Shadow>()) {
            auto lin = [](float c) {
                return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
            };
            const float l =
                0.2126f * lin(data.col.r) + 0.7152f * lin(data.col.g) + 0.0722f * lin(data.col.b);
            // Below this relative luminance white is the ring of the higher contrast.
            if (l < 0.22f) ring->effectColor = Color(1, 1, 1, ring->effectColor.a);
        }
    }
}

void Character::RemoveName() {
    const FollowType followType = A::FollowType();
    if (followType == FollowType::None) return;
    if (HudMarker* m = Marker()) {
        m->text.clear();
        m->pointerSize = 0;
    }
    if (HasWorldLabel(followType) && followTmp) followTmp->text.clear();
}

void Character::AddScore(Vector3 pos, float dScore, float time) {
    if (pos == Vector3::zero()) pos = tf()->position();
    const engine::GameObject* tmpl = engine::Assets::Load<engine::GameObject>(kAddScorePath);
    if (auto* txt = Crt::DstGoChild<engine::Text>(tmpl, Tf(pos), time, "0", "", A::GCTf()))
        txt->text = "+" + std::to_string(int(dScore));
}

void Character::Init() { tf()->SetParent(A::BS()->tf()); }

void Character::Register() {
    engine::TypeRegistry::Register<Character>("Character")
        .Field("data", &Character::data)
        .Field("hwp", &Character::hwp)
        .Field("followTmp", &Character::followTmp);
}
