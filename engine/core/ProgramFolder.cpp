#include "engine/core/ProgramFolder.h"

#include <SDL.h>

#include <system_error>

namespace engine {

std::filesystem::path ProgramFolder::Get() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
#endif
    std::filesystem::path folder;
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    }
    return folder;
}

}  // namespace engine
