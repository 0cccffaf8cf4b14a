// What the shop sells: a better axe, a bigger stack, a faster walk.
#pragma once

enum class UpgradeType : int { Axe = 0, Cap = 1, Speed = 2 };
