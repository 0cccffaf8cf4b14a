#include "game/services/SocialSdkInitializer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Services.h"

void SocialSdkInitializer::Awake() {
    engine::SocialSdk& sdk = engine::Services::GetSocialSdk();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The callbacks outlive this component (the start-up scene goes soon): they hold nothing of it.
    sdk.Init(
        [] {
            engine::SocialSdk& s = engine::Services::GetSocialSdk();
            if (s.IsInitialized())
                s.ActivateApp();
            else
                engine::Log::Warning("social SDK: failed to initialise; going on without it");
        },
        [](bool shown) { engine::Time::setTimeScale(shown ? 1.0f : 0.0f); });
}

void SocialSdkInitializer::Register() {
    engine::TypeRegistry::Register<SocialSdkInitializer>("SocialSdkInitializer");
}
