// The renderer of headless runs: no window and no GL. Cameras, particles and debug lines work
// as usual (they need no GL); nothing is drawn and screenshots fail with a message.
#pragma once

#include "engine/render/RenderSystem.h"

namespace engine {

class NullRenderer : public RenderSystem {
public:
    NullRenderer();
    ~NullRenderer() override;
    void Render() override;
    void EndFrame() override;
    void RequestScreenshot(std::string path) override;
    bool headless() const override { return true; }
};

}  // namespace engine
