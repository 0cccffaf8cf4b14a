// Where the game keeps its per-installation files (the save, the analytics log, a remote
// configuration override): one folder, resolved once and shared by the store and the services.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataDir {
public:
    static constexpr const char* kGameFolder = "island-game";

    // The explicit directory when one is given (the game's --data-dir), else
    // $XDG_DATA_HOME/island-game (when set and absolute), else ~/.local/share/island-game.
    // Off Linux, SDL's per-user folder for the game. Empty only when none can be found at all.
    static std::filesystem::path Resolve(const std::string& explicitDir = {});

    // Creates the directory with its parents; false (and `error` filled) when that fails.
    static bool Ensure(const std::filesystem::path& dir, std::string* error = nullptr);
};

}  // namespace engine
