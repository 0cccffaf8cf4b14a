// Shows the last error or exception of the engine log at the top left of the screen, on a
// coloured background, fading out over `time` seconds of frame time: a tester sees failures
// on a device without a debugger.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/ImGuiDrawer.h"
#include "engine/ui/SpriteTexture.h"
#include "game/base/MB.h"

class ExceptionHandler : public MB, public engine::ImGuiDrawer {
public:
    static void Register();  // its fields, for content

    engine::AnimationCurve curve =
        engine::AnimationCurve::EaseInOut(0, 1, 1, 0);  // fade over the display time
    Color foregroundColor{1, 0, 0, 1};
    Color backgroundColor{1, 1, 1, 1};
    int fontSize = 30;
    float time = 3;  // seconds

    void Awake() override;
    void OnEnable() override;   // listens to the log
    void OnDisable() override;  // stops listening
    void Update() override;
    void OnImGui() override;

    // What the label shows and how, for tests and tools.
    const std::string& Error() const { return error; }
    float Fade() const { return t; }
    const engine::GuiStyle& Style() const { return style; }

private:
    struct Inbox;  // messages from other threads, taken on the next frame

    void Take(const engine::LogMessage& message);
    void Restyle();

    float dt = 0;  // seconds since the last error, 0..time
    float t = 0;   // current fade factor
    std::string error;
    engine::GuiStyle style;
    std::shared_ptr<engine::SpriteTexture> background_;  // one 1 x 1 texture, refilled every frame
    std::shared_ptr<Inbox> inbox_;
    int listener_ = 0;
};
