// Finds the content root when none is given on the command line. An installed program finds
// share/island beside its bin folder (or content/ beside itself, as in an app bundle); only
// the program in its own build tree reads the source tree's content, so a moved or installed
// copy never picks up a stale checkout. A package platform reads "content" from the package.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct ContentRoot {
    struct Search {
        std::filesystem::path root;                 // empty: none was found
        std::vector<std::filesystem::path> looked;  // every place tried, in order
    };

    // For the running program.
    static Search Find();
    // The same rule for a given program folder and the build tree's program folder (tests).
    static Search FindFrom(const std::filesystem::path& programFolder,
                           const std::filesystem::path& buildBinFolder);
    // "looked in A, B" for messages.
    static std::string Looked(const Search& search);
};

}  // namespace engine
