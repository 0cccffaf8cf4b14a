// A character's marker for the screen-space name overlay: the name, its colour and the size
// of its off-screen pointer, tied back to the character so the overlay can check its entry.
// It signs itself up with the overlay at its start.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/base/MB.h"
#include "toolkit/Types.h"

class Character;

class HudMarker : public MB {
public:
    static void Register();  // its fields, for content

    std::string text;
    Color color = Color::white();
    float pointerSize = 0;  // pixels; 0 draws no pointer
    Vector3 offset;         // from the object's position to the point marked (a head, not the feet)
    engine::Ref<Character> character;  // none: a plain marker, not a character's name

    void Start() override;

    Vector3 MarkedPoint() const;
};
