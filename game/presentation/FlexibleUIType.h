// One element (image, text or text shadow) coloured and given a font from the palette by
// index; an index past the end of a list takes its first entry.
#pragma once

#include "game/presentation/FlexibleUI.h"
#include "game/presentation/UIType.h"

class FlexibleUIType : public FlexibleUI {
public:
    static void Register();  // its fields, for content

    UIType type = UIType::Image;
    int colorIdx = 0;
    int fontIdx = 0;
    bool isAplha = false;  // keep the element's own opacity

    void Awake() override;  // the palette applied once, at creation
    void OnSkinUI() override;
};
