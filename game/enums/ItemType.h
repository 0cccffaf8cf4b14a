// What an item is. Gold is the only kind the sell zone takes; every other kind builds the ship.
#pragma once

enum class ItemType : int { Wood = 0, Rock = 1, Metal = 2, Gold = 3 };
