#include "engine/services/Services.h"

#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalSocialSdk.h"
#include "engine/services/SdlHaptics.h"

namespace engine {

namespace {

struct Installed {
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<SocialSdk> social;
};

Installed& State() {
    static Installed s;
    return s;
}

}  // namespace

void Services::Install(const ServiceSettings& settings) {
    LocalAnalyticsSettings a{settings.dataDir, settings.contentDir, settings.remoteConfigDelay,
                             settings.verbose};
    Install(std::make_unique<LocalAnalytics>(std::move(a)), std::make_unique<SdlHaptics>(),
            std::make_unique<LocalSocialSdk>(settings.socialFail));
}

void Services::Install(std::unique_ptr<Analytics> analytics, std::unique_ptr<Haptics> haptics,
                       std::unique_ptr<SocialSdk> social) {
    Installed& s = State();
    // Each slot is tested separately, so a test can swap one service and leave the others running
    // with their state.
    if (analytics) s.analytics = std::move(analytics);
    if (haptics) s.haptics = std::move(haptics);
    if (social) s.social = std::move(social);
}

void Services::Shutdown() { State() = Installed{}; }

Analytics& Services::GetAnalytics() {
    Installed& s = State();
    if (!s.analytics) s.analytics = std::make_unique<LocalAnalytics>(LocalAnalyticsSettings{});
    return *s.analytics;
}

Haptics& Services::GetHaptics() {
    Installed& s = State();
    if (!s.haptics) s.haptics = std::make_unique<SdlHaptics>();
    return *s.haptics;
}

SocialSdk& Services::GetSocialSdk() {
    Installed& s = State();
    if (!s.social) s.social = std::make_unique<LocalSocialSdk>();
    return *s.social;
}

void Services::Tick(double unscaledSeconds) {
    Installed& s = State();
    // Empty slots are skipped, not filled: ticking creates no service.
    if (s.analytics) s.analytics->Tick(unscaledSeconds);
    if (s.haptics) s.haptics->Tick(unscaledSeconds);
    if (s.social) s.social->Tick(unscaledSeconds);
}

}  // namespace engine
