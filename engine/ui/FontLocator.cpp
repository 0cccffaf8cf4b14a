#include "engine/ui/FontLocator.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/Assets.h"

#ifdef ISLAND_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace engine {

namespace {

// File name -> path of every installed font, listed once: asking fontconfig per face would
// walk its cache again for each one.
std::map<std::string, std::string, std::less<>> files;
std::once_flag listed;

const std::map<std::string, std::string, std::less<>>& InstalledFonts() {
    std::call_once(listed, [] {
#ifdef ISLAND_HAVE_FONTCONFIG
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (!config) return;
        FcPattern* any = FcPatternCreate();
        FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
        if (FcFontSet* set = FcFontList(config, any, fields)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
                    continue;
                std::string path = reinterpret_cast<const char*>(file);
                files.emplace(std::filesystem::path(path).filename().string(),
                              path);  // the first of a name wins
            }
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(fields);
        FcPatternDestroy(any);
        FcConfigDestroy(config);
#endif
    });
    return files;
}

}  // namespace

std::vector<std::string> FontLocator::Places(std::string_view face) {
    std::string file = std::string(face) + ".ttf";
    std::vector<std::string> places{
        (std::filesystem::path(Assets::contentRoot()) / "fonts" / file).string()};
    const auto& installed = InstalledFonts();
    if (auto it = installed.find(file); it != installed.end()) places.push_back(it->second);
    return places;
}

}  // namespace engine
