// Turns its object as the main camera is turned every frame, so a label always faces the camera.
#pragma once

#include "game/base/MB.h"

class CamRot : public MB {
public:
    void Update() override;

    static void Register();  // its fields, for content
};
