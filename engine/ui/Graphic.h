// The base of the UI components that draw something in their rectangle (Image, Text): a
// colour, whether the pointer hits it, and the tint its button's state gives it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class RectTransform;
class UiPainter;

class Graphic : public Component {
public:
    static void Register();  // its fields, for content

    void Awake() override;  // adds the RectTransform the object needs when it has none

    Color color = Color::white();
    bool raycastTarget = true;  // takes the pointer: widgets below it are not hit

    RectTransform* rectTransform() const;

    // Set by the UI at run time (not content): the colour a Selectable's state multiplies
    // in, and an alpha factor (a toggle's check mark fades with it).
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    float alphaFactor() const { return alphaFactor_; }
    void SetAlphaFactor(float a) { alphaFactor_ = a; }
    // What is drawn: color * tint, alpha times the factor.
    Color drawColor() const;

    // Draws the graphic in its rectangle, in the object's local frame.
    virtual void Paint(UiPainter& painter) const = 0;
    // Draws the graphic over its drop shadow (offset in local units) in one go, when it can
    // draw less than both in full; false: nothing drawn, paint the two layers.
    virtual bool PaintOverShadow(UiPainter& painter, Vector2 offset, Color shadowColor,
                                 bool useGraphicAlpha) const;

private:
    Color tint_ = Color::white();
    float alphaFactor_ = 1;
};

}  // namespace engine
