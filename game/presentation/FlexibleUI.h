// The base of the elements that take their look from the palette asset.
#pragma once

#include <memory>

#include "game/base/MB.h"
#include "game/presentation/FlexibleUIData.h"

class FlexibleUI : public MB {
public:
    static void Register();  // its fields, for content

    std::shared_ptr<FlexibleUIData> skinData;

    virtual void OnSkinUI() {}  // applies the palette; nothing in the base
};
