// The demo scene's UI: each press of the button raises a counter, shows it on the label
// (with the name typed in the field) and moves the fill bar on.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine

class UiDemoCounter : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> fill;  // its fillAmount shows the way to the next goal
    engine::Ref<engine::Button> button;
    engine::Ref<engine::InputField> nameField;
    int goal = 10;  // presses that fill the bar; the next press starts it again

    void Start() override;  // wires the button and the field, shows the count
    void OnDestroy() override;

    void Raise();  // what a press does
    int count() const { return count_; }
    const std::string& playerName() const { return name_; }
    std::string LabelText() const;  // "Taps: 3", or "Ada's taps: 3" once a name is in
    float FillAmount() const;       // 0 before the first press, then 1/goal ... 1, again and again

private:
    void Show();

    int count_ = 0;
    std::string name_;
    int clickListener_ = 0;
    int nameListener_ = 0;
};
