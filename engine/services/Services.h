// Where the game reaches its outside services (analytics, haptics, social SDK), and the one
// per-frame call that drives them. The app installs the local implementations at start-up;
// tests may install their own.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/SocialSdk.h"

namespace engine {

struct ServiceSettings {
    std::filesystem::path dataDir;     // the resolved data directory (DataDir::Resolve)
    std::filesystem::path contentDir;  // the content root boot set (--content)
    double remoteConfigDelay = 0;      // --remote-config-delay; < 0: never ready
    bool socialFail = false;           // --social-fail
    bool verbose = false;              // --verbose: analytics events in the log too
};

// Main thread only.
class Services {
public:
    static void Install(
        const ServiceSettings& settings);  // LocalAnalytics, SdlHaptics, LocalSocialSdk
    // Replaces the services; a null argument keeps the one installed.
    static void Install(std::unique_ptr<Analytics> analytics, std::unique_ptr<Haptics> haptics,
                        std::unique_ptr<SocialSdk> social);
    static void Shutdown();  // drops them all; the next access starts over with defaults

    // Before Install each gives a local implementation that keeps everything in memory (no
    // files; remote configuration empty, ready once initialised; social start-up succeeds).
    static Analytics& GetAnalytics();
    static Haptics& GetHaptics();
    static SocialSdk& GetSocialSdk();

    // Once per frame, before the frame's components run, with the unscaled seconds since
    // the previous frame: remote configuration counts its delay, haptic patterns move on and
    // the social SDK delivers its completions.
    static void Tick(double unscaledSeconds);
};

}  // namespace engine
