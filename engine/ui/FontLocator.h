// Finds the file of a UI face ("DejaVuSans-Bold" is DejaVuSans-Bold.ttf): first fonts/ in the
// content root, which is how a phone build brings its fonts along, then the fonts installed on
// the system as fontconfig lists them. Faces are named by file, so the match is by file name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FontLocator {
    // The files that may hold the face, to be read in this order: the content's, then the
    // installed font of that name when fontconfig knows one. The first call lists the
    // installed fonts (fontconfig takes about ten milliseconds); any thread may make it.
    static std::vector<std::string> Places(std::string_view face);
};

}  // namespace engine
