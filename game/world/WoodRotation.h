// Spins a model about one of its own axes while the game is playing (a fixed turn per frame).
#pragma once

#include "game/base/MB.h"

enum class AxisType { X = 0, Y = 1, Z = 2 };

class WoodRotation : public MB {
public:
    static void Register();  // its fields and AxisType, for content

    AxisType type = AxisType::X;
    int i = 0;           // the axis chosen at start
    float rotSpeed = 2;  // degrees per frame

    void Start() override;
    void Update() override;
};
