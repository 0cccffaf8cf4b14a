#include "engine/ui/FontSizeFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"

namespace engine {

std::vector<FontCache::Want> FontSizeFile::Read(const std::filesystem::path& file) {
    std::vector<FontCache::Want> out;
    std::string bytes, why;
    // Through the content reader: the list a package ships sits among its content.
    if (ContentReader::Read(file.string(), bytes, why) != FileRead::Result::Ok) return out;
    std::istringstream in(bytes);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        if (out.size() == kMostLines) {
            Log::Warning(file.string() + ": more than " + std::to_string(kMostLines) +
                         " sizes; the rest are not baked at start");
            break;
        }
        std::istringstream fields(line);
        FontCache::Want w;
        long long size = 0, blocks = 0;
        std::string rest;
        if (!(fields >> w.face >> size >> blocks) || (fields >> rest) ||
            !FontCache::ValidFaceName(w.face) || size < 6 || size > 128 || blocks < 1 ||
            blocks > FontCache::kAllBlocks) {
            Log::Warning(file.string() + ": line " + std::to_string(number) +
                         " is not 'face size blocks' (" + line.substr(0, 80) + "); skipped");
            continue;
        }
        w.size = int(size);
        w.blocks = std::uint32_t(blocks);
        out.push_back(std::move(w));
    }
    return out;
}

bool FontSizeFile::Write(const std::filesystem::path& file,
                         const std::vector<FontCache::Want>& wants, std::string* error) {
    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const FontCache::Want& w : wants)
            out << w.face << ' ' << w.size << ' ' << w.blocks << '\n';
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        if (error) *error = "cannot replace " + file.string() + " (" + ec.message() + ")";
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
