// An obstacle that slides back and forth along x while the game is in play: from where it
// stood at start to `dis` further and back, one way every 1/`speed` seconds of game time.
#pragma once

#include "engine/core/Component.h"

class GlassMover : public engine::Behaviour {
public:
    static void Register();  // its fields, for content

    float dis = 2;    // travel along x
    float speed = 1;  // back-and-forth rate
    float x = 0;      // the two end points, set at start
    float nextX = 0;

    void Start() override;
    void Update() override;
};
