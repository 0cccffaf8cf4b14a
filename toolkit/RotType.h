// RotType: how a randomly scattered copy is turned: the template's own rotation, a random
// heading about the up axis, or the rotation passed in.
#pragma once

enum class RotType { Def = 0, Rnd = 1, Rot = 2 };
