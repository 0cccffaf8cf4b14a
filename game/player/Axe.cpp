#include "game/player/Axe.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/base/A.h"
#include "game/base/EventManager.h"
#include "game/base/GameSettings.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/enums/Tags.h"
#include "game/world/DestructibleObj.h"
#include "toolkit/Q.h"

using engine::GameObject;

namespace {
constexpr const char* kMiningFxPath = "FX/Mining";
}  // namespace

void Axe::Awake() {
    axeLevelToIndexDict.clear();
    for (int level = 0; level < 12; ++level) axeLevelToIndexDict[level] = level / 4;
    EventManager* hub = Singleton<EventManager>::Instance();
    hub->OnStatsCalculated.AddListener(this, [this] { Init(); });
    hub->OnPlayerUpgrade.AddListener(this,
                                     [this] { SwitchModel(ModelIndexOf(I(Data::AxeLevel))); });
}

void Axe::Start() {
    Init();
    DeactivateAxeModelsExcept(ModelIndexOf(I(Data::AxeLevel)));
    CloseAllWindows();
}

void Axe::Init() { Damage = A::GS()->Player_Damage; }

int Axe::ModelIndexOf(int axeLevel) const {
    auto it = axeLevelToIndexDict.find(axeLevel);
    if (it != axeLevelToIndexDict.end()) return it->second;
    // Past the table the axe keeps its largest model; below it (never saved) the smallest.
    if (axeLevelToIndexDict.empty()) return 0;
    // With the table from Awake, level 12 gives index 2 and level -1 gives index 0.
    return axeLevel > axeLevelToIndexDict.rbegin()->first ? axeLevelToIndexDict.rbegin()->second
                                                          : axeLevelToIndexDict.begin()->second;
}

void Axe::DeactivateAxeModelsExcept(int index) {
    for (auto& model : axeModels)
        if (model) model->SetActive(false);
    if (axeModels.empty()) return;
    // Content may list fewer models than there are tiers: with two models, index 2 becomes 1. An
    // empty list has to return before this, as the upper bound would be -1, below the lower one.
    index = std::clamp(index, 0, int(axeModels.size()) - 1);
    if (GameObject* shown = axeModels[size_t(index)].get()) {
        shown->SetActive(true);
        currentAxeModel = shown;
    }
}

void Axe::SwitchModel(int index) {
    const GameObject* before = currentAxeModel.get();
    DeactivateAxeModelsExcept(index);
    if (currentAxeModel.get() != before) CloseAllWindows();
}

void Axe::CloseAllWindows() {
    // Content may ship any model's trigger enabled; an open blade outside a swing would hit
    // whatever the character walks into.
    for (auto& model : axeModels)
        if (model)
            if (auto* c = model->GetComponent<engine::Collider>()) c->setEnabled(false);
}

void Axe::SetWindow(bool open) {
    if (GameObject* model = currentAxeModel.get())
        if (auto* c = model->GetComponent<engine::Collider>()) c->setEnabled(open);
}

void Axe::AttackStart() { SetWindow(true); }
void Axe::AttackEnd() { SetWindow(false); }

// The tagged collider may belong to a child part, so the search climbs from the object through its
// parents; a null object gives null.
DestructibleObj* Axe::GetDestructObj(GameObject* obj) {
    for (engine::Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
        if (auto* d = t->gameObject()->GetComponent<DestructibleObj>()) return d;
    return nullptr;
}

void Axe::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(Tags::Destructible)) return;
    GameObject* model = currentAxeModel.get();
    if (model && model->transform()->childCount() > 0)
        if (GameObject* fx = engine::Assets::Load<GameObject>(kMiningFxPath)) {
            engine::Transform* mark = model->transform()->GetChild(0);
            if (GameObject* copy =
                    engine::Instantiate(*fx, mark->position(), Q::LookRot(mark->up())))
                for (auto* ps : copy->GetComponentsInChildren<engine::ParticleSystem>()) ps->Play();
        }
    if (DestructibleObj* target = GetDestructObj(other.gameObject())) target->TakeDamage(Damage);
}

void Axe::Register() {
    engine::TypeRegistry::Register<Axe>("Axe")
        .Field("Damage", &Axe::Damage)
        .Field("axeModels", &Axe::axeModels);
}
