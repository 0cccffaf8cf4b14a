// The game's state machine values; the current state is GameController::State.
#pragma once

enum class GameState : int {
    Starting = 0,        // scene loaded, waiting for the first press or the play button
    Playing = 1,         // gameplay components act only here
    Pause = 2,           // pause panel shown, time scale 0
    LevelCompleted = 3,  // the player boarded the ship
    GameOver = 4,        // the play ended without completing the level
    Settings = 5,        // developer panel open
    Shifting = 6,        // never entered
};

void RegisterGameState();  // its value names, for content
