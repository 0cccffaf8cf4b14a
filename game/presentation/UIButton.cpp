#include "game/presentation/UIButton.h"

#include "engine/audio/Audio.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/base/A.h"
#include "game/base/GameSettings.h"
#include "game/presentation/CanvasController.h"

void UIButton::Awake() {
    if (auto* b = GetComponent<engine::Button>()) {
        // The listener holds a reference it can test instead of a bare `this`, so a click that
        // comes after the component is gone does nothing.
        engine::Ref<UIButton> self(this);
        b->onClick.AddListener([self] {
            if (self) self->Click();
        });
    }
}

void UIButton::Click() {
    engine::Audio::Play(kTapSound);
    switch (type) {
        case UIButtonType::Pause:
            A::CC()->Pause(0);
            break;
        case UIButtonType::Resume:
            A::CC()->Resume(0);
            break;
        case UIButtonType::Play:
            A::CC()->Play();
            break;
        case UIButtonType::Replay:
        case UIButtonType::Next:
            A::Replay(0);
            break;  // the next level is already chosen
        case UIButtonType::Settings:
            A::GS()->Settings();
            break;
        case UIButtonType::Save:
            A::GS()->Save();
            break;
        case UIButtonType::Done:
            A::GS()->Done();
            break;
        case UIButtonType::Clear:
            A::GS()->Clear();
            break;
    }
}

void UIButton::Register() {
    engine::TypeRegistry::RegisterEnum<UIButtonType>("UIButtonType",
                                                     {{"Pause", UIButtonType::Pause},
                                                      {"Settings", UIButtonType::Settings},
                                                      {"Replay", UIButtonType::Replay},
                                                      {"Resume", UIButtonType::Resume},
                                                      {"Play", UIButtonType::Play},
                                                      {"Save", UIButtonType::Save},
                                                      {"Done", UIButtonType::Done},
                                                      {"Clear", UIButtonType::Clear},
                                                      {"Next", UIButtonType::Next}});
    engine::TypeRegistry::Register<UIButton>("UIButton").Field("type", &UIButton::type);
}
