// Reads whole content files. A path that is a folder, a FIFO, a device or a socket is refused
// without blocking on it, so a stray pipe in the content folder cannot hang the game.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct FileRead {
    enum class Result { Ok, Missing, NotAFile, Failed };

    // The file's bytes in `out`; otherwise the reason in `error` ("is a folder", ...).
    static Result Whole(const std::filesystem::path& path, std::string& out, std::string& error);
};

}  // namespace engine
