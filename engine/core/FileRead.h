// Reads whole content files. A path that is a folder, a FIFO, a device or a socket is refused
// without blocking on it, so a stray pipe in the content folder cannot hang the game; a file
// larger than kMaxBytes is refused before it is read, so that it cannot take the memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct FileRead {
    static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;  // 64 MB

    enum class Result { Ok, Missing, NotAFile, TooLarge, Failed };

    // The file's bytes in `out`; otherwise the reason in `error` ("is a folder", ...).
    static Result Whole(const std::filesystem::path& path, std::string& out, std::string& error);
};

}  // namespace engine
