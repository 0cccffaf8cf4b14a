#include "game/base/EventManager.h"

#include <filesystem>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/ContentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/TypeRegistry.h"
#include "game/base/A.h"
#include "game/data/ExtensionData.h"
#include "game/data/ExtensionTypeCast.h"

using engine::Assets;
using engine::GameObject;

namespace {

// The floating text is optional content: a build without the template just shows no text.
GameObject* FadeTextTemplate() {
    std::filesystem::path file =
        std::filesystem::path(Assets::contentRoot()) / Assets::FileOf(EventManager::kFadeTextPath);
    if (!engine::ContentReader::Exists(file)) return nullptr;
    return Assets::Load<GameObject>(EventManager::kFadeTextPath);
}

}  // namespace

void EventManager::Start() {
    OnPlayerBoardShip.AddListener(this, [] { A::LevelCompleted(); });
    OnPlayerBuySell.AddListener(this, [this](int price, Vector3 pos) { UpdateCoin(price, pos); });
    OnBuildFinished.AddListener(this, [](Ship*) { ExtensionData::Set(Data::GameProgress, 0); });
}

void EventManager::UpdateCoin(int price, Vector3 spawnPos) {
    long long total =
        (long long)I(Data::Coin) + price;  // a total past the int range stays at its end
    if (total > 2147483647LL) total = 2147483647LL;
    if (total < -2147483648LL) total = -2147483648LL;
    ExtensionData::Set(Data::Coin, int(total));
    A::HudCoin(I(Data::Coin));

    GameObject* tmpl = FadeTextTemplate();
    if (!tmpl) return;
    GameObject* text = engine::Instantiate(tmpl, spawnPos, Quaternion::identity());
    if (!text) return;
    for (const auto& c : text->components())
        if (engine::TypeRegistry::SetField(*c, "amount", price)) break;
}

void EventManager::Register() { engine::TypeRegistry::Register<EventManager>("EventManager"); }
