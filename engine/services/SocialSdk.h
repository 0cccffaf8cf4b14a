// The social SDK as the game sees it: initialisation with its callbacks, and the report that
// the app was activated.
#pragma once

#include <functional>

namespace engine {

// Main thread only; callbacks are called from Tick (contract in Analytics.h).
class SocialSdk {
public:
    using InitCompletion = std::function<void()>;  // look at IsInitialized() inside
    using VisibilityCallback =
        std::function<void(bool shown)>;  // false: the SDK's UI hides the game

    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(InitCompletion completion, VisibilityCallback visibility) = 0;
    virtual void ActivateApp() = 0;

    virtual void Tick(double unscaledSeconds) { (void)unscaledSeconds; }
};

}  // namespace engine
