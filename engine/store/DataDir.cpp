#include "engine/store/DataDir.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

[[maybe_unused]] std::filesystem::path HomeDir() {  // Linux only
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // A service manager may start us without HOME; the password database still knows it.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DataDir::Resolve(const std::string& explicitDir) {
    if (!explicitDir.empty()) return explicitDir;
#if !defined(__linux__) || defined(__ANDROID__)
    // No XDG folders here: the system's place for an app's own files (on Android the app's
    // internal storage), as SDL knows it.
    std::filesystem::path pref;
    if (char* p = SDL_GetPrefPath("", kGameFolder)) {
        pref = p;
        SDL_free(p);
    }
    return pref;
#endif
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / kGameFolder;
    }
    std::filesystem::path home = HomeDir();
    if (home.empty()) return {};
    return home / ".local" / "share" / kGameFolder;
}

bool DataDir::Ensure(const std::filesystem::path& dir, std::string* error) {
    if (dir.empty()) {
        if (error) *error = "no data directory (no home directory found)";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec && std::filesystem::is_directory(dir, ec)) return true;
    if (error) *error = ec ? ec.message() : "not a directory";
    return false;
}

}  // namespace engine
