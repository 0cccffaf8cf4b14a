/*
 * Runs t up and down between 0 and duration, with isAlphaDown as the direction, and writes their
 * ratio as the text's alpha.
 */
#include "game/presentation/BlinkText.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

void BlinkText::Awake() { text = GetComponent<engine::Text>(); }

void BlinkText::Start() { t = duration; }

void BlinkText::Update() {
    t += isAlphaDown ? -DT() : DT();
    if (t < 0 || t > duration) isAlphaDown = !isAlphaDown;
    // A duration of 0 would divide by zero.
    if (text && duration > 0) text->color.a = t / duration;
}

void BlinkText::Register() {
    engine::TypeRegistry::Register<BlinkText>("BlinkText")
        .Field("duration", &BlinkText::duration)
        .Field("isAlphaDown", &BlinkText::isAlphaDown)
        .Field("t", &BlinkText::t);
}
