/*
 * Queues initialisation completions and runs them on the next Tick; app activations are counted
 * only while the outcome is a success.
 */
#include "engine/services/LocalSocialSdk.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

void LocalSocialSdk::Init(InitCompletion completion, VisibilityCallback visibility) {
    pending_.push_back(std::move(completion));
    // An empty callback leaves the earlier one in place.
    if (visibility) visibility_ = std::move(visibility);
}

void LocalSocialSdk::ActivateApp() {
    if (!initialized_) {
        Log::Warning("social: app activation reported before the SDK was initialised; ignored");
        return;
    }
    ++activations_;
}

void LocalSocialSdk::Tick(double) {
    if (pending_.empty()) return;
    // Set before the completions run, so that they read this attempt's outcome.
    initialized_ = !failInit_;
    // A completion may call Init again; that one waits for the following Tick.
    std::vector<InitCompletion> done = std::exchange(pending_, {});
    for (auto& completion : done) {
        if (completion) completion();
    }
}

void LocalSocialSdk::SetGameShown(bool shown) {
    if (visibility_) visibility_(shown);
}

}  // namespace engine
