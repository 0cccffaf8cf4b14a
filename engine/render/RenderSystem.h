// The rendering subsystem as the app and tools see it: the GL Renderer in a window or
// offscreen, or the NullRenderer of headless runs. It runs after the game's late updates;
// the UI draws after it, and the frame is shown in Present.
#pragma once

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/RenderStats.h"

namespace engine {

class RenderSystem : public Subsystem {
public:
    int priority() const override { return SubsystemPriority::kRender; }

    // Writes a PNG of the frame (UI included) when the next frame is shown.
    virtual void RequestScreenshot(std::string path) = 0;
    // Empty while none was requested or it succeeded; the reason otherwise.
    const std::string& screenshotError() const { return screenshotError_; }
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    const RenderStats& stats() const { return stats_; }  // of the last frame
    virtual bool headless() const = 0;

    // A shown window does not draw a frame whose picture would be the one already on screen.
    // Render holds the scene back when it is what was drawn last; what draws over it (the UI)
    // then calls DrawHeldFrame if its own part changed. A frame still held at its end is not
    // drawn (nor swapped): the window keeps showing the last one.
    bool frameHeld() const { return held_; }
    // Draws the held scene now; false when this frame draws nothing (the window is unseen).
    virtual bool DrawHeldFrame() { return !held_; }

protected:
    bool held_ = false;

    std::string screenshotPath_;
    std::string screenshotError_;
    RenderStats stats_;
};

}  // namespace engine
