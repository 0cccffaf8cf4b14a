// A one-line text field edited with the pointer and the keyboard; it raises onEndEdit when
// the edit ends.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A press focuses it and places the caret, typed text goes in at the caret, Backspace, Delete,
// the arrows, Home and End edit, Return ends the edit, Escape ends it and puts the old text
// back, a press elsewhere ends it too. The object's Image is the field's background; the field
// draws its text, placeholder and blinking caret.
class InputField : public Selectable {
public:
    static void Register();  // its fields, for content

    std::string text;
    std::string placeholder;  // shown while the text is empty
    int characterLimit = 0;   // characters (not bytes); 0: no limit
    float fontSize = 36;
    bool bold = false;
    std::string font = "DejaVuSans";
    TextAnchor alignment = TextAnchor::MiddleLeft;
    Color textColor{0.13f, 0.13f, 0.13f, 1};
    Color placeholderColor{0.5f, 0.5f, 0.5f, 0.8f};
    Color caretColor{0.13f, 0.13f, 0.13f, 1};
    float padding = 12;                   // canvas units between the rectangle's edges and the text
    UiEvent<std::string> onValueChanged;  // after every edit
    UiEvent<std::string> onEndEdit;       // when editing ends, with the final text

    bool isFocused() const { return focused_; }
    int caretPosition() const { return int(caret_); }  // byte offset in text
    void ActivateInputField();                         // focus, caret at the end
    void DeactivateInputField();                       // ends the edit (onEndEdit)
    void SetTextWithoutNotify(std::string t);

    bool keepsSelection() const override { return true; }
    bool staysSelected() const override { return focused_; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;
    void Paint(UiPainter& painter) override;

    // Local x of the caret before each byte of text, from the text area's left edge, unscrolled
    // (bytes inside a UTF-8 sequence repeat the offset before them); size text.size() + 1.
    std::vector<float> CaretOffsets() const;

private:
    Rect TextArea() const;
    size_t CaretFromLocalX(float x, float start) const;
    float TextStart(const std::vector<float>& offsets) const;  // local x where the text begins
    void Insert(std::string_view utf8);
    void Changed();

    bool focused_ = false;
    size_t caret_ = 0;
    std::string original_;  // the text when the edit began, for Escape
    float focusTime_ = 0;
};

}  // namespace engine
