// The font sizes a run used, kept in the data folder, so that the next start bakes them while
// its window opens instead of in its first frames (a first start takes the content's list, the
// sizes a window of the default size draws). A line a size: the face's file name, the
// pixel size and the blocks as a number ("DejaVuSans-Bold 26 17"). Only a cache: a missing
// file is nothing, a bad line a warning naming the file and the line, and it is skipped.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/FontCache.h"

namespace engine {

struct FontSizeFile {
    static constexpr const char* kName = "font-sizes.txt";
    static constexpr size_t kMostLines = 512;  // more is not a list this game writes

    static std::vector<FontCache::Want> Read(const std::filesystem::path& file);
    // Through a file beside it and a rename, so a stop halfway leaves the old list whole.
    static bool Write(const std::filesystem::path& file, const std::vector<FontCache::Want>& wants,
                      std::string* error);
};

}  // namespace engine
