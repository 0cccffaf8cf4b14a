#include "game/presentation/SoundSwitch.h"

#include "engine/audio/Audio.h"
#include "engine/core/TypeRegistry.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/UIButton.h"

bool SoundSwitch::IsOn() { return engine::Store::Main().GetInt(kStoreKey, 1) != 0; }

void SoundSwitch::Set(bool on) {
    engine::Store::Main().SetInt(kStoreKey, on ? 1 : 0);
    engine::Audio::SetEnabled(on);
}

void SoundSwitch::Awake() {
    if (auto* b = GetComponent<engine::Button>()) {
        engine::Ref<SoundSwitch> self(this);
        b->onClick.AddListener([self] {
            if (self) self->Toggle();
        });
    }
    ShowState();
}

void SoundSwitch::Update() { ShowState(); }

void SoundSwitch::Toggle() {
    Set(!IsOn());
    engine::Audio::Play(UIButton::kTapSound);  // heard only when it has just been switched on
    ShowState();
}

void SoundSwitch::ShowState() {
    if (!label) return;
    const std::string& want = IsOn() ? onText : offText;
    if (label->text != want) label->text = want;
}

void SoundSwitch::Register() {
    engine::TypeRegistry::Register<SoundSwitch>("SoundSwitch")
        .Field("label", &SoundSwitch::label)
        .Field("onText", &SoundSwitch::onText)
        .Field("offText", &SoundSwitch::offText);
}
