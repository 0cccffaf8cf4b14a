/*
 * Shows a money amount that rises and fades, and gathers amounts that appear meanwhile into one
 * text. The first instance puts itself in sumText and runs Fade; later ones find it there, run
 * Merge to fly to it, add their amount and destroy themselves. Fade clears sumText at its end, so
 * the next instance starts a new sum.
 */
#include "game/presentation/FadeText.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "toolkit/M.h"
#include "toolkit/V3.h"

std::string FadeText::AmountText(int amount) {
    // Widened before the sign is dropped, because the lowest int has no positive counterpart in
    // int.
    long long mag = std::llabs((long long)amount);
    return std::string(amount > 0 ? "+" : "-") + "$" + std::to_string(mag);
}

float FadeText::Opacity(float x) {
    if (x >= 1) return 1;
    if (x <= 0) return 0;
    // A smooth step: 0.5 stays 0.5, while 0.25 gives about 0.16, so the fade starts and ends
    // gently.
    return x * x * (3 - 2 * x);
}

void FadeText::WriteText() {
    if (text) text->text = AmountText(amount);
}

void FadeText::Start() {
    shadow = GetComponentInChildren<engine::Shadow>(true);
    text = GetComponentInChildren<engine::Text>(true);
    WriteText();
    if (!sumText) {
        sumText = this;
        StartRoutine(Fade());
    } else {
        StartRoutine(Merge(sumText));
    }
}

engine::Routine FadeText::Fade() {
    float startLifeTime = lifeTime;
    Color textCol = text ? text->color : Color();
    Color shadowCol = shadow ? shadow->effectColor : Color();
    Vector3 target = tf()->position() + Vector3(0, 3, 0);
    while (lifeTime > 0) {
        // Merges lengthen lifeTime but not startLifeTime, so the ratio can exceed 1; Opacity then
        // returns full opacity.
        float a = startLifeTime > 0 ? Opacity(lifeTime / startLifeTime) : 0;
        if (text) text->color = Color(textCol.r, textCol.g, textCol.b, a);
        if (shadow) shadow->effectColor = Color(shadowCol.r, shadowCol.g, shadowCol.b, a);
        Vector3 p = tf()->position();
        tf()->setPosition(p + (target - p) * M::Clamp01(3 * DT()));
        lifeTime -= DT();
        co_await engine::NextFrame{};
    }
    if (sumText == this) sumText = nullptr;
    // A negative destroyDelay leaves the faded object in the scene.
    if (destroyDelay >= 0) engine::Destroy(gameObject(), destroyDelay);
}

engine::Routine FadeText::Merge(engine::Ref<FadeText> target) {
    target->lifeTime += 0.05f;
    // The target can be destroyed during the flight, so it is tested before each use.
    while (target && V3::Dis(tf()->position(), target->tf()->position()) > 0.5f) {
        Vector3 p = tf()->position();
        tf()->setPosition(p + (target->tf()->position() - p) * M::Clamp01(5 * DT()));
        co_await engine::NextFrame{};
    }
    if (target) {
        // The growth compounds: ten merges make the text about 10 percent larger.
        target->tf()->setLocalScale(target->tf()->localScale() * 1.01f);
        target->amount += amount;
        target->WriteText();
    }
    engine::Destroy(gameObject());
}

void FadeText::Register() {
    engine::TypeRegistry::Register<FadeText>("FadeText")
        .Field("amount", &FadeText::amount)
        .Field("lifeTime", &FadeText::lifeTime)
        .Field("destroyDelay", &FadeText::destroyDelay);
}
