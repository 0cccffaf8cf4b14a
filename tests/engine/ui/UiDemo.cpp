#include "UiDemo.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace uidemo {

using namespace engine;

namespace {

// Both anchors sit on one point of the parent, so size is the element's real size and pos is its
// offset from that point. An anchor of {0.5, 1} with pos {0, -260} puts the centre 260 units below
// the parent's top edge.
GameObject* Child(const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

Text* Label(const char* name, GameObject* parent, const std::string& text, float size,
            Color color) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<RectTransform>()->Stretch();
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    return t;
}

std::string CounterText(int n) { return "Count: " + std::to_string(n); }

}  // namespace

void BuildUiDemo(UiDemo& d) {
    d.canvas = GameObject::Create("DemoCanvas");
    d.canvas->AddComponent<RectTransform>();
    d.canvas->AddComponent<Canvas>();

    // Position and size stay empty because Stretch() makes the backdrop cover the canvas.
    GameObject* bg = Child("Background", d.canvas, {0.5f, 0.5f}, {}, {});
    bg->GetComponent<RectTransform>()->Stretch();
    auto* bgImage = bg->AddComponent<Image>();
    bgImage->color = Color(0.11f, 0.45f, 0.62f, 1);
    bgImage->raycastTarget = false;  // the game still gets presses on the backdrop

    GameObject* counter = Child("Counter", d.canvas, {0.5f, 1}, {0, -260}, {900, 160});
    d.counterLabel = counter->AddComponent<Text>();
    d.counterLabel->text = CounterText(0);
    d.counterLabel->fontSize = 96;
    counter->AddComponent<Shadow>()->effectDistance = {4, -4};

    GameObject* button = Child("RaiseButton", d.canvas, {0.5f, 0.5f}, {0, 200}, {560, 180});
    auto* buttonImage = button->AddComponent<Image>();
    buttonImage->sprite = Sprite::Find("Rounded");
    buttonImage->color = Color(1, 0.75f, 0.2f, 1);
    d.raiseButton = button->AddComponent<Button>();
    Label("Label", button, "RAISE", 72, Color(0.25f, 0.16f, 0.05f, 1));

    GameObject* barBack = Child("BarBack", d.canvas, {0.5f, 0.5f}, {0, -60}, {800, 70});
    auto* barImage = barBack->AddComponent<Image>();
    barImage->sprite = Sprite::Find("Rounded");
    barImage->color = Color(0, 0, 0, 0.35f);
    // A child of the track, stretched over it, so moving or resizing BarBack carries the fill
    // along.
    GameObject* bar = Child("BarFill", barBack, {0.5f, 0.5f}, {}, {});
    bar->GetComponent<RectTransform>()->Stretch();
    d.fillBar = bar->AddComponent<Image>();
    d.fillBar->sprite = Sprite::Find("Rounded");
    d.fillBar->color = Color(0.35f, 0.9f, 0.35f, 1);
    d.fillBar->type = ImageType::Filled;
    d.fillBar->fillMethod = FillMethod::Horizontal;
    d.fillBar->fillAmount = 0;

    GameObject* field = Child("NameField", d.canvas, {0.5f, 0.5f}, {0, -300}, {800, 130});
    auto* fieldImage = field->AddComponent<Image>();
    fieldImage->sprite = Sprite::Find("Rounded");
    d.nameField = field->AddComponent<InputField>();
    d.nameField->placeholder = "Your name";
    d.nameField->fontSize = 56;
    d.nameField->characterLimit = 16;

    GameObject* greet = Child("Greeting", d.canvas, {0.5f, 0.5f}, {0, -480}, {900, 120});
    d.greeting = greet->AddComponent<Text>();
    d.greeting->fontSize = 56;

    // The listeners capture this pointer, not a copy, so their changes show in the caller's
    // struct. It must stay at the same address; moving or copying it elsewhere does not redirect
    // them.
    UiDemo* demo = &d;
    d.raiseButton->onClick.AddListener([demo] {
        ++demo->count;
        demo->counterLabel->text = CounterText(demo->count);
        // The casts avoid integer division, which would leave the bar empty until the goal is met.
        // With a goal of 10, 3 presses give 0.3 and 23 give 2.3, cut to 1.
        demo->fillBar->fillAmount = std::min(1.0f, float(demo->count) / float(demo->goal));
    });
    d.nameField->onEndEdit.AddListener([demo](std::string name) {
        // An empty name clears the greeting; otherwise it would read "Ahoy, !".
        demo->greeting->text = name.empty() ? std::string() : "Ahoy, " + name + "!";
    });
}

}  // namespace uidemo
