// The folder the running program was started from: read from /proc on Linux, asked of SDL
// elsewhere (a macOS or iOS bundle, Windows). Content is found relative to it.
#pragma once

#include <filesystem>

namespace engine {

struct ProgramFolder {
    // Empty when the platform cannot say (Android, where content lives in the package).
    static std::filesystem::path Get();
};

}  // namespace engine
