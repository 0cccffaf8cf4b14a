#include "game/ship/Ship.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/base/EventManager.h"
#include "game/base/PlayVariables.h"
#include "game/data/ExtensionData.h"
#include "game/enums/Tags.h"
#include "toolkit/Helper.h"

namespace {

bool NameHas(const std::string& lowerName, const char* what) {
    return lowerName.find(what) != std::string::npos;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

void Ship::Awake() {
    EventManager* hub = Singleton<EventManager>::Instance();
    hub->OnBuildFinished.AddListener(this, [this](Ship*) { OnFinished(); });
    hub->OnShipEnterWater.AddListener(this, [this] { StartRoutine(Splash()); });
    sailAnim = GetComponentInChildren<engine::Animator>(true);
    if (sailAnim) {
        // The animator is held off here so that the sail stays still until the boarding event
        // enables it.
        sailAnim->setEnabled(false);
        hub->OnPlayerBoardShip.AddListener(this, [this] {
            if (sailAnim) sailAnim->setEnabled(true);
        });
    }
}

void Ship::Start() {
    AddPartsToAllParts(tf());
    for (engine::Transform* p : allParts) p->gameObject()->SetActive(false);
    const int parts = int(allParts.size());
    restoredParts_ = 0;
    for (int i = 0; i < PlayVariables::GamePorgress && !allParts.empty(); ++i) {
        allParts.front()->gameObject()->SetActive(true);
        allParts.erase(allParts.begin());
        ++restoredParts_;
    }
    allPartCount = int(allParts.size());
    // A save whose ship is already whole (a run cut off as the last part went in, or one
    // edited by hand): no delivery can finish it now, so the finish comes with the play.
    if (parts > 0 && PlayVariables::GamePorgress >= parts) {
        engine::Log::Warning(
            "save: GameProgress is " + std::to_string(PlayVariables::GamePorgress) +
            ", the whole ship of " + std::to_string(parts) +
            " parts; its build finishes as the play starts, and GameProgress goes back to 0");
        finishAtPlay_ = true;
    }
    Singleton<EventManager>::Instance()->OnBuild.Invoke(BuildPayload());
    rb = GetComponent<engine::Rigidbody>();
    if (rb) rb->setIsKinematic(true);
}

void Ship::AddPartsToAllParts(engine::Transform* partsParent) {
    // The layout gives every walked transform a child; one without is a part on its own.
    if (!partsParent || partsParent->childCount() == 0) return;
    if (partsParent->GetChild(0)->childCount() > 0) {
        for (engine::Transform* section : partsParent->children()) AddPartsToAllParts(section);
        return;
    }
    std::string name = Lower(partsParent->gameObject()->name());
    if (NameHas(name, "particle")) return;
    std::vector<engine::Transform*> parts = partsParent->children();
    if (NameHas(name, "havirga") || NameHas(name, "suuri2"))
        Helper::OrderListByYpos(parts);
    else if (NameHas(name, "jijig_zuils"))
        Helper::OrderListByDisFromPoint(parts, partsParent->position());
    else
        Helper::OrderListByXpos(parts);
    allParts.insert(allParts.end(), parts.begin(), parts.end());
}

void Ship::Update() {
    if (!finishAtPlay_ || !IsPlaying()) return;
    finishAtPlay_ = false;
    DataGroup finish;  // the reset and the next level reach the save together
    Singleton<EventManager>::Instance()->OnBuildFinished.Invoke(this);
}

std::vector<engine::Transform*> Ship::PopCurrentNPart(int n) {
    std::vector<engine::Transform*> result;
    if (allParts.empty()) return result;
    // The last part's progress, the reset and the next level the finish stores are one
    // commit: a save never holds a whole ship on the old level.
    DataGroup build;
    int k = std::min(n, int(allParts.size()));
    for (int i = 0; i < k; ++i) {
        result.push_back(allParts.front());
        allParts.erase(allParts.begin());
        ExtensionData::Set(Data::GameProgress,
                           restoredParts_ + allPartCount - int(allParts.size()));
    }
    if (allParts.empty()) Singleton<EventManager>::Instance()->OnBuildFinished.Invoke(this);
    return result;
}

std::array<int, 2> Ship::BuildPayload() const {
    int ratio = std::max(1, ItemToPartRatio);  // a template's 0 must not divide by zero
    // Parts are converted to items: 18 missing at start, 14 left and 2 parts an item gives {2, 9}.
    // Parts restored from the save are in neither number.
    return {(allPartCount - int(allParts.size())) / ratio, allPartCount / ratio};
}

void Ship::OnFinished() {
    if (depthMasktf) depthMasktf->gameObject()->SetActive(true);
    const engine::GameObject* effect = engine::Assets::Load<engine::GameObject>(kFinishEffectPath);
    if (!effect) return;
    engine::GameObject* copy =
        engine::Instantiate(*effect, tf()->position(), Quaternion::identity());
    for (engine::ParticleSystem* ps : copy->GetComponentsInChildren<engine::ParticleSystem>())
        ps->Play();
}

void Ship::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(Tags::Water))
        Singleton<EventManager>::Instance()->OnShipEnterWater.Invoke();
}

void Ship::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag(Tags::Water)) return;
    engine::Collider* own = GetComponent<engine::Collider>();
    if (!own) return;
    engine::Bounds water = other.bounds(), hull = own->bounds();
    if (!water.Contains(hull.max()) || !water.Contains(hull.min())) return;
    auto& settled = Singleton<EventManager>::Instance()->OnShipStabilizedOnWater;
    settled.Invoke(this);
    settled.RemoveAllListeners();  // it reaches its listeners once
}

engine::Routine Ship::Splash() {
    co_await engine::Seconds{kSplashDelaySeconds};
    std::vector<engine::Ref<engine::ParticleSystem>> systems;
    for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>())
        systems.emplace_back(ps);
    for (auto& ps : systems) {
        if (ps) ps->Play();
        co_await engine::NextFrame{};
    }
}

void Ship::Register() {
    engine::TypeRegistry::Register<Ship>("Ship")
        .Field("ItemToPartRatio", &Ship::ItemToPartRatio)
        .Field("playerSeat", &Ship::playerSeat)
        .Field("depthMasktf", &Ship::depthMasktf);
}
