// The camera rig's controller (follow and end movement). For now it only holds the place of
// the singleton that A::CM() returns.
#pragma once

#include "game/core/Singleton.h"

class CameraController : public Singleton<CameraController> {
public:
    static void Register();  // its fields, for content
};
