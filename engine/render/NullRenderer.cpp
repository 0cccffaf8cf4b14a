#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

NullRenderer::NullRenderer() = default;
NullRenderer::~NullRenderer() = default;

void NullRenderer::Render() {
    stats_ = RenderStats{};
    int particles = 0;
    for (const ParticleSystem* ps : ParticleSystem::enabledSystems())
        particles += ps->particleCount();
    stats_.particles = particles;
    stats_.debugLines = int(DebugDraw::lines().size());
}

void NullRenderer::EndFrame() {
    DebugDraw::Expire(Time::timeAsDouble());
    if (!screenshotPath_.empty()) {
        screenshotError_ = "cannot take a screenshot in a headless run (" + screenshotPath_ + ")";
        Log::Error(screenshotError_);
        // Clearing the path makes each request fail once instead of in every later frame.
        screenshotPath_.clear();
    }
}

void NullRenderer::RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }

}  // namespace engine
