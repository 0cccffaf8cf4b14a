// Colours the marks of the first two buttons under its object by whether each button can
// be pressed (the mark is the third child of the button).
#pragma once

#include "game/base/MB.h"
#include "toolkit/Types.h"

class MainCanvas : public MB {
public:
    static void Register();  // its fields, for content

    Color interActive{1, 1, 1, 1};
    Color nonInteractive{0.5f, 0.5f, 0.5f, 1};

    void Update() override;
};
