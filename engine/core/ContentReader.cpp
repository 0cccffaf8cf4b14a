#include "engine/core/ContentReader.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr ContentReader::Source PlatformSource() {
#if defined(__ANDROID__)
    return ContentReader::Source::Package;  // content/ sits in the APK's assets
#else
    return ContentReader::Source::Files;  // desktops, and iOS, whose bundle is a real folder
#endif
}

std::atomic<ContentReader::Source> gSource{PlatformSource()};

// SDL cannot tell a missing asset from an unreadable one; both read as missing.
FileRead::Result ReadWithSdl(const fs::path& path, std::string& out, std::string& error) {
    out.clear();
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = SDL_GetError();
        return FileRead::Result::Missing;
    }
    Sint64 size = SDL_RWsize(rw);
    if (size > 0) out.reserve(size_t(size));
    char buffer[1 << 16];
    for (;;) {
        size_t n = SDL_RWread(rw, buffer, 1, sizeof buffer);
        if (n == 0) break;
        out.append(buffer, n);
    }
    // A short read with an error set is a failure, not the end of the file.
    bool failed = size >= 0 && Sint64(out.size()) != size;
    if (failed) error = std::string("read stopped early: ") + SDL_GetError();
    SDL_RWclose(rw);
    if (failed) out.clear();
    return failed ? FileRead::Result::Failed : FileRead::Result::Ok;
}

bool HasExtension(std::string_view name, std::string_view extension) {
    return name.size() > extension.size() &&
           name.substr(name.size() - extension.size()) == extension;
}

}  // namespace

ContentReader::Source ContentReader::source() { return gSource.load(); }

void ContentReader::SetSource(Source source) { gSource.store(source); }

FileRead::Result ContentReader::Read(const fs::path& path, std::string& out, std::string& error) {
    if (source() == Source::Package) return ReadWithSdl(path, out, error);
    return FileRead::Whole(path, out, error);
}

bool ContentReader::List(const fs::path& root, std::string_view folder, std::string_view extension,
                         std::vector<std::string>& out, std::string& error) {
    out.clear();
    while (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);  // "resources/" is "resources"
    std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    if (source() == Source::Package) {
        std::string index;
        if (Read(root / kIndexFile, index, error) != FileRead::Result::Ok) {
            error = "the package has no readable " + std::string(kIndexFile) + " (" + error + ")";
            return false;
        }
        std::istringstream lines(index);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind(prefix, 0) != 0 || !HasExtension(line, extension)) continue;
            out.push_back(line.substr(prefix.size()));
        }
        // The index lists files only, so a folder without any is not there.
        if (out.empty() && index.find(prefix) == std::string::npos) {
            error = "no such folder in the package's " + std::string(kIndexFile);
            return false;
        }
    } else {
        fs::path dir = prefix.empty() ? root : root / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            error = "no such folder";
            return false;
        }
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc) ||
                !HasExtension(it->path().filename().string(), extension))
                continue;
            out.push_back(fs::relative(it->path(), dir, fileEc).generic_string());
        }
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    std::sort(out.begin(), out.end());
    return true;
}

bool ContentReader::Exists(const fs::path& path) {
    std::error_code ec;
    if (source() == Source::Files) return fs::is_regular_file(path, ec);
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw) SDL_RWclose(rw);
    return rw != nullptr;
}

bool ContentReader::IsContentRoot(const fs::path& root) {
    std::error_code ec;
    if (source() == Source::Files) return fs::is_directory(root / "scenes", ec);
    return Exists(root / kIndexFile);
}

}  // namespace engine
