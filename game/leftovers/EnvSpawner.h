// An empty singleton carried over from another template; the game's flow never drives it.
#pragma once

#include "game/base/Singleton.h"

class EnvSpawner : public Singleton<EnvSpawner> {
public:
    static void Register();  // its fields, for content
};
