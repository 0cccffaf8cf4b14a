#include "engine/core/ContentRoot.h"

#include <system_error>

#include "engine/core/ContentReader.h"
#include "engine/core/ProgramFolder.h"

#ifndef ISLAND_CONTENT_FROM_PROGRAM  // set by the build from the install folders
#define ISLAND_CONTENT_FROM_PROGRAM "../share/island"
#endif

namespace engine {

namespace {

namespace fs = std::filesystem;

bool SameFolder(const fs::path& a, const fs::path& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec1, ec2;
    fs::path ca = fs::weakly_canonical(a, ec1), cb = fs::weakly_canonical(b, ec2);
    return !ec1 && !ec2 && ca == cb;
}

}  // namespace

ContentRoot::Search ContentRoot::FindFrom(const fs::path& program, const fs::path& buildBin) {
    Search s;
    auto tryRoot = [&](const fs::path& candidate) {
        s.looked.push_back(candidate);
        if (ContentReader::IsContentRoot(candidate)) s.root = candidate;
        return !s.root.empty();
    };
    if (ContentReader::source() == ContentReader::Source::Package) {
        tryRoot("content");
        return s;
    }
    if (SameFolder(program, buildBin)) {
#ifdef ISLAND_SOURCE_DIR
        if (tryRoot(fs::path(ISLAND_SOURCE_DIR) / "content")) return s;
#endif
    }
    if (program.empty()) return s;
    if (tryRoot((program / ISLAND_CONTENT_FROM_PROGRAM).lexically_normal())) return s;
    tryRoot(program / "content");
    return s;
}

ContentRoot::Search ContentRoot::Find() {
#ifdef ISLAND_BUILD_BIN_DIR
    const fs::path buildBin = ISLAND_BUILD_BIN_DIR;
#else
    const fs::path buildBin;
#endif
    return FindFrom(ProgramFolder::Get(), buildBin);
}

std::string ContentRoot::Looked(const Search& search) {
    std::string out;
    for (const fs::path& p : search.looked) out += (out.empty() ? "" : ", ") + p.string();
    return out.empty() ? "nowhere (the platform names no program folder)" : out;
}

}  // namespace engine
