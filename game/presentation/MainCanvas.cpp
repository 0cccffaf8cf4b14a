/*
 * Polls the buttons each frame, so a change of `interactable` reaches the mark without any event.
 */
#include "game/presentation/MainCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void MainCanvas::Update() {
    const auto& children = tf()->children();
    // Looks only at the first two children; one that is no button is skipped, not replaced by a
    // later child.
    for (size_t k = 0; k < 2 && k < children.size(); ++k) {
        engine::Transform* child = children[k];
        auto* button = child->gameObject()->GetComponent<engine::Button>();
        // Three children are needed before index 2 may be read.
        if (!button || child->children().size() < 3) continue;
        auto* mark = child->children()[2]->gameObject()->GetComponent<engine::Image>();
        if (mark) mark->color = button->interactable ? interActive : nonInteractive;
    }
}

void MainCanvas::Register() {
    engine::TypeRegistry::Register<MainCanvas>("MainCanvas")
        .Field("interActive", &MainCanvas::interActive)
        .Field("nonInteractive", &MainCanvas::nonInteractive);
}
