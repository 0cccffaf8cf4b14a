#include "game/services/Initializer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Services.h"
#include "game/services/ABTestManager.h"

void Initializer::Start() { engine::Services::GetAnalytics().Initialise(); }

void Initializer::Update() {
    engine::Analytics& analytics = engine::Services::GetAnalytics();
    timer += DT();
    if (!analytics.IsRemoteConfigReady() && timer < SecondsToWait) return;

    engine::Log::Message(std::string("remote config ready: ") +
                         (analytics.IsRemoteConfigReady() ? "True" : "False"));
    engine::Log::Message("remote config: " + analytics.RemoteConfigContent());
    if (ABTestManager::Instance) {
        ABTestManager::Instance->Init();
    } else {
        // A broken start-up scene must not keep the player out of the game.
        engine::Log::Error(
            "initializer: the start-up scene has no ABTestManager; the A/B-test value is not read");
    }
    engine::Runtime::Current().LoadScene(kGameScene);
    setEnabled(false);  // the load happens at the end of this frame: asking once is enough
}

void Initializer::Register() { engine::TypeRegistry::Register<Initializer>("Initializer"); }
