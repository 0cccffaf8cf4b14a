// A UI built in code, the widgets working together with no content files: a counter label, a
// button that raises it, a fill bar for its progress, and a name field that a greeting repeats.
#pragma once

#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace uidemo {

struct UiDemo {
    engine::GameObject* canvas = nullptr;
    engine::Text* counterLabel = nullptr;
    engine::Button* raiseButton = nullptr;
    engine::Image* fillBar = nullptr;
    engine::InputField* nameField = nullptr;
    engine::Text* greeting = nullptr;
    int count = 0;
    int goal = 10;  // the bar is full at this count
};

// Builds the demo on a screen-space canvas in the active scene. The returned object must
// outlive the scene's objects (the button's listener writes to it).
void BuildUiDemo(UiDemo& demo);

}  // namespace uidemo
