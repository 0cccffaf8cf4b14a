/*
 * Counts button presses and redraws the label and bar after each press or finished name edit.
 * Start subscribes and keeps the handles, which OnDestroy uses to unsubscribe; any of the four UI
 * references may be empty.
 */
#include "game/demo/UiDemoCounter.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

void UiDemoCounter::Start() {
    if (button) clickListener_ = button->onClick.AddListener([this] { Raise(); });
    if (nameField) {
        // Takes over text already in the field, since the listener below only hears of later
        // edits.
        name_ = nameField->text;
        nameListener_ = nameField->onEndEdit.AddListener([this](const std::string& text) {
            name_ = text;
            Show();
        });
    }
    Show();
}

// The button and the field may outlive the counter: their events must not call into it then.
void UiDemoCounter::OnDestroy() {
    if (button && clickListener_) button->onClick.RemoveListener(clickListener_);
    if (nameField && nameListener_) nameField->onEndEdit.RemoveListener(nameListener_);
    // Zero means not subscribed, so a repeated call removes nothing.
    clickListener_ = nameListener_ = 0;
}

void UiDemoCounter::Raise() {
    ++count_;
    Show();
}

std::string UiDemoCounter::LabelText() const {
    std::string who = name_.empty() ? "Taps" : name_ + "'s taps";
    return who + ": " + std::to_string(count_);
}

float UiDemoCounter::FillAmount() const {
    if (count_ <= 0) return 0;
    // A goal of zero or less counts as 1, which avoids dividing by zero and fills the bar at every
    // press.
    int g = goal > 0 ? goal : 1;
    // Shifting by one keeps the bar full at the goal itself: with goal 10, press 10 gives 1 and
    // press 11 gives 0.1.
    return float((count_ - 1) % g + 1) / float(g);
}

void UiDemoCounter::Show() {
    if (label) label->text = LabelText();
    if (fill) fill->fillAmount = FillAmount();
}

void UiDemoCounter::Register() {
    engine::TypeRegistry::Register<UiDemoCounter>("UiDemoCounter")
        .Field("label", &UiDemoCounter::label)
        .Field("fill", &UiDemoCounter::fill)
        .Field("button", &UiDemoCounter::button)
        .Field("nameField", &UiDemoCounter::nameField)
        .Field("goal", &UiDemoCounter::goal);
}
