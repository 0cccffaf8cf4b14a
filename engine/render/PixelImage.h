// An 8-bit RGBA picture, top row first, and writing it as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first

    // False with *error set when the file cannot be written.
    bool WritePng(const std::string& path, std::string* error = nullptr) const;
};

}  // namespace engine
