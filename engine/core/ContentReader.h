// The one way the game reads its own files: scenes, prefabs, materials, settings, pictures,
// fonts and the remote-config file. On the desktop they are plain files (read through
// FileRead, which never blocks on a pipe). Where the platform keeps the content inside the
// application package (Android's APK assets), files are opened with SDL's reader and folders
// cannot be walked, so a listing written when the package is made stands in for the walk.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FileRead.h"

namespace engine {

class ContentReader {
public:
    enum class Source {
        Files,    // a folder on disk
        Package,  // SDL's reader (relative paths open package assets), listing from kIndexFile
    };
    // At the content root in a package: one path per line, relative to the root, '/' between
    // folders (cmake/ContentIndex.cmake writes it).
    static constexpr const char* kIndexFile = "content.index";

    static Source source();  // the platform's way unless SetSource was called
    static void SetSource(Source source);

    // The whole file; otherwise the reason in `error`, as FileRead::Whole.
    static FileRead::Result Read(const std::filesystem::path& path, std::string& out,
                                 std::string& error);

    // The files under root/folder and its subfolders whose names end in `extension`, relative
    // to root/folder with '/' between folders, sorted. False, with `error`, when the folder is
    // not there.
    static bool List(const std::filesystem::path& root, std::string_view folder,
                     std::string_view extension, std::vector<std::string>& out, std::string& error);

    // Whether a file is there to read (optional content), without reading it.
    static bool Exists(const std::filesystem::path& path);
    // Whether root looks like a content root (it has a scenes/ folder, or an index in a package).
    static bool IsContentRoot(const std::filesystem::path& root);
};

}  // namespace engine
