// The social SDK this build ships: initialisation completes on the next frame (the next Tick
// after Init) and can be made to fail, so that both start-up paths can be played.
#pragma once

#include <vector>

#include "engine/services/SocialSdk.h"

namespace engine {

class LocalSocialSdk : public SocialSdk {
public:
    explicit LocalSocialSdk(bool failInit = false) : failInit_(failInit) {}

    bool IsInitialized() const override { return initialized_; }
    // Every completion passed in is called once, at the next Tick, with the outcome already
    // visible through IsInitialized(); the latest visibility callback is the one kept.
    void Init(InitCompletion completion, VisibilityCallback visibility) override;
    void ActivateApp() override;  // counted; ignored with a warning before initialisation
    void Tick(double unscaledSeconds) override;

    // What the SDK's own screens would do: hide or show the game, through the callback.
    void SetGameShown(bool shown);
    int Activations() const { return activations_; }

private:
    bool failInit_;
    bool initialized_ = false;
    std::vector<InitCompletion> pending_;
    VisibilityCallback visibility_;
    int activations_ = 0;
};

}  // namespace engine
