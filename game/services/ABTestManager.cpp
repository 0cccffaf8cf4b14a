#include "game/services/ABTestManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Services.h"

void ABTestManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void ABTestManager::Init() {
    testABVariable_ = engine::Services::GetAnalytics().GetString(kKey, kDefault);
    engine::Log::Message("AB:TestABVariable: " + testABVariable_);
}

void ABTestManager::Register() { engine::TypeRegistry::Register<ABTestManager>("ABTestManager"); }
