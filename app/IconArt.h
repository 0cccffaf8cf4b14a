// The game's icon, cut from its own art: a square of a screenshot scaled to an icon size with
// rounded, transparent corners (scripts/icons writes the installed sizes and the window icon),
// and reading such a picture back for the window.
#pragma once

#include <filesystem>
#include <string>

#include "engine/render/PixelImage.h"

struct IconArt {
    // The picture's pixels, top row first; empty (0x0) with *error set when it cannot be read.
    static engine::PixelImage Load(const std::filesystem::path& png, std::string* error = nullptr);

    // The side x side square at (left, top) of `picture`, scaled to size x size, its corners
    // rounded off with a radius of a fifth of the side. Empty when the square does not fit.
    static engine::PixelImage Cut(const engine::PixelImage& picture, int left, int top, int side,
                                  int size);
};
