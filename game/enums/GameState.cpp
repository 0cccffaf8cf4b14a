#include "game/enums/GameState.h"

#include "engine/core/TypeRegistry.h"

void RegisterGameState() {
    engine::TypeRegistry::RegisterEnum<GameState>("GameState",
                                                  {{"Starting", GameState::Starting},
                                                   {"Playing", GameState::Playing},
                                                   {"Pause", GameState::Pause},
                                                   {"LevelCompleted", GameState::LevelCompleted},
                                                   {"GameOver", GameState::GameOver},
                                                   {"Settings", GameState::Settings},
                                                   {"Shifting", GameState::Shifting}});
}
