// The kinds of start-screen tutorial a scene may carry; kept for content, nothing reads it.
#pragma once

enum class TutorialType { Line = 0, Infinity = 1, TapToPlay = 2, InputName = 3 };

void RegisterTutorialType();
