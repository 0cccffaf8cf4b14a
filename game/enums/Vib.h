// The haptic pulse kinds the game can ask for (A::Vibrate).
#pragma once

enum class Vib : int {
    Success = 0,  // pattern 20, 20 ms
    Warning = 1,  // pattern 10, 10 ms
    Error = 2,    // pattern 20, 20, 20 ms
    Light = 3,    // one vibration of 10 ms
    Medium = 4,   // 15 ms
    Heavy = 5,    // 20 ms
};

void RegisterVib();  // its value names, for content
