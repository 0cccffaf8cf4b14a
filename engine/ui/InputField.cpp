#include "engine/ui/InputField.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// UTF-8 continuation bytes have the top bits 10: "é" is C3 A9, and A9 masked with C0 gives 80.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t PrevChar(const std::string& s, size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && IsContinuation(s[i])) --i;
    return i;
}

size_t NextChar(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && IsContinuation(s[i])) ++i;
    return i;
}

// Counts the bytes that begin a character, so the three bytes of "é!" count as 2.
size_t CountChars(std::string_view s) {
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

constexpr float kBlinkPeriod = 1.0f;  // seconds: half on, half off

}  // namespace

void InputField::SetTextWithoutNotify(std::string t) {
    text = std::move(t);
    caret_ = std::min(caret_, text.size());
}

void InputField::ActivateInputField() {
    // A repeated call during an edit must not overwrite original_ or move the caret. It also ends
    // the nested call if SetSelected raises OnSelect, which is why focused_ is set first.
    if (focused_) return;
    focused_ = true;
    original_ = text;
    caret_ = text.size();
    focusTime_ = Time::unscaledTime();
    // Phones show their on-screen keyboard only while a field edits.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasScreenKeyboardSupport()) SDL_StartTextInput();
    if (Runtime::HasCurrent())
        if (UiSystem* ui = Runtime::Current().GetSubsystem<UiSystem>()) ui->SetSelected(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again does not raise
    // onEndEdit twice.
    focused_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
    onEndEdit.Invoke(text);
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

std::vector<float> InputField::CaretOffsets() const {
    std::vector<float> out(text.size() + 1, 0);
    if (!(fontSize > 0)) return out;
    // Measured at a fixed pixel size and scaled to canvas units, like Text's preferred size.
    constexpr float kPx = 64;
    ImFont* f = FontCache::Shared().Get(font, bold, kPx, text);
    if (!f) return out;
    for (size_t i = 1; i <= text.size(); ++i) {
        bool inside = i < text.size() && IsContinuation(text[i]);
        out[i] = inside ? out[i - 1]
                        : TextLayout::Width(f, kPx, std::string_view(text).substr(0, i)) *
                              fontSize / kPx;
    }
    return out;
}

// With start 5, offsets 0, 10, 20 and x 16, the distances are 11, 1 and 9, so byte 1 wins. A tie
// keeps the earlier boundary, and bytes inside a character are passed over.
size_t InputField::CaretFromLocalX(float x, float start) const {
    auto offsets = CaretOffsets();
    size_t best = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && IsContinuation(text[i])) continue;
        if (std::fabs(start + offsets[i] - x) < std::fabs(start + offsets[best] - x)) best = i;
    }
    return best;
}

float InputField::TextStart(const std::vector<float>& offsets) const {
    Rect area = TextArea();
    float full = offsets.back();
    if (full <= area.width) return area.xMin() + (area.width - full) * TextAnchorX(alignment);
    // A long text scrolls so the caret stays inside the field.
    float caretX = offsets[std::min(caret_, text.size())];
    // For an area 100 wide and a text of 250, a caret at 180 shifts the text left by 80, which
    // puts the caret at the right edge. The shift stays between 0 and 150.
    return area.xMin() - std::clamp(caretX - area.width, 0.0f, full - area.width);
}

void InputField::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    RectTransform* rt = rectTransform();
    Vector2 local;
    // The caret goes to the character boundary nearest the press, in the text as it is drawn.
    bool hit = rt && rt->ScreenPointToLocal(e.position, local);
    // Taken before activation, which moves the caret to the end and would scroll a long text away
    // from what was pressed.
    float start = TextStart(CaretOffsets());
    ActivateInputField();
    if (hit) caret_ = CaretFromLocalX(local.x, start);
    focusTime_ = Time::unscaledTime();
}

void InputField::Changed() { onValueChanged.Invoke(text); }

void InputField::Insert(std::string_view utf8) {
    std::string clean;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            clean += c;  // no control characters
    if (clean.empty()) return;
    if (characterLimit > 0) {
        size_t room = size_t(std::max(0, characterLimit - int(CountChars(text))));
        size_t cut = 0, n = 0;
        while (cut < clean.size() && n < room) {
            cut = NextChar(clean, cut);
            ++n;
        }
        clean.resize(cut);
        if (clean.empty()) return;
    }
    text.insert(caret_, clean);
    caret_ += clean.size();
    Changed();
}

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    // text is public and may have been shortened since the last frame.
    caret_ = std::min(caret_, text.size());
    size_t before = caret_;
    Insert(Input::inputString());
    if (Input::GetKeyRepeat(KeyCode::Backspace) && caret_ > 0) {
        size_t p = PrevChar(text, caret_);
        text.erase(p, caret_ - p);
        caret_ = p;
        Changed();
    }
    if (Input::GetKeyRepeat(KeyCode::Delete) && caret_ < text.size()) {
        text.erase(caret_, NextChar(text, caret_) - caret_);
        Changed();
    }
    if (Input::GetKeyRepeat(KeyCode::LeftArrow)) caret_ = PrevChar(text, caret_);
    if (Input::GetKeyRepeat(KeyCode::RightArrow)) caret_ = NextChar(text, caret_);
    if (Input::GetKeyDown(KeyCode::Home)) caret_ = 0;
    if (Input::GetKeyDown(KeyCode::End)) caret_ = text.size();
    if (caret_ != before) focusTime_ = Time::unscaledTime();  // the caret shows while it moves
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // The old text goes back before the edit ends, so onEndEdit receives it; onValueChanged
        // comes first, and only when the edit had changed something.
        bool changed = text != original_;
        text = original_;
        caret_ = std::min(caret_, text.size());
        if (changed) Changed();
        DeactivateInputField();
    } else if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        DeactivateInputField();
    }
}

Rect InputField::TextArea() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    // Padding is held to half the shorter side so the area cannot turn negative: a 60 by 20 field
    // with padding 12 uses 10 and leaves 40 by 0.
    float p = std::min({padding, r.width * 0.5f, r.height * 0.5f});
    return {r.x + p, r.y + p, r.width - 2 * p, r.height - 2 * p};
}

void InputField::Paint(UiPainter& painter) {
    Rect area = TextArea();
    TextStyle style{font, bold, fontSize, alignment, false};
    caret_ = std::min(caret_, text.size());
    auto offsets = CaretOffsets();
    float start = TextStart(offsets);
    painter.PushClip(area);
    if (text.empty()) {
        if (!placeholder.empty() && !focused_)
            painter.DrawText(area, placeholder, style, placeholderColor);
    } else {
        // Placed by its left edge (scrolling decides it), keeping the vertical alignment.
        TextStyle left = style;
        left.alignment = TextAnchor(int(alignment) / 3 * 3);
        painter.DrawText({start, area.y, std::max(offsets.back(), area.width), area.height}, text,
                         left, textColor);
    }
    painter.PopClip();
    bool blinkOn = std::fmod(Time::unscaledTime() - focusTime_, kBlinkPeriod) < kBlinkPeriod * 0.5f;
    if (focused_ && blinkOn) {
        float x = start + offsets[caret_];
        float h = fontSize * 1.1f;
        float y = area.yMin() + (area.height - h) * TextAnchorY(alignment);
        painter.FillRect({x - 1.5f, y, 3.0f, h}, caretColor);
    }
}

void InputField::Register() {
    TypeRegistry::Register<InputField>("InputField")
        .Base<Selectable>()
        .Property(
            "text", [](const InputField& f) { return f.text; }, &InputField::SetTextWithoutNotify)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("fontSize", &InputField::fontSize)
        .Field("bold", &InputField::bold)
        .Field("font", &InputField::font)
        .Field("alignment", &InputField::alignment)
        .Field("textColor", &InputField::textColor)
        .Field("placeholderColor", &InputField::placeholderColor)
        .Field("caretColor", &InputField::caretColor)
        .Field("padding", &InputField::padding);
}

}  // namespace engine
