// The UI's fonts: DejaVu faces found by FontLocator (the content's fonts/, else the system's),
// baked by Dear ImGui at the pixel sizes the UI asks for, with ImGui's built-in font as the
// fallback. The sizes baked first share one atlas (the one every ImGui context is given); every
// later bake gets a small atlas page of its own, so a new size never rasterizes the fonts baked
// before it again.
// What a font can draw comes in blocks: Basic Latin with U+FFFD (which stands in for every
// character no block has) and the ellipsis always; Latin-1 with Latin Extended-A, Greek,
// Cyrillic and the screens' symbols (punctuation, ★ ✓ arrows) once some text at that size uses
// them. Rasterizing only the blocks a size's texts need keeps a bake to a tenth of all of them.
// A size that meets a new block is baked again, with it, on a page of its own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"

struct ImFont;
struct ImFontAtlas;

namespace engine {

// Sizes asked for during a frame are baked before the next one (the nearest baked size stands
// in meanwhile); outside a frame they are baked at once, so measuring text is exact. A missing
// font file is an error in the log, once, naming the folder it was looked for in.
class FontCache {
public:
    static constexpr const char* kHouseFace = "DejaVuSans";  // with bold: DejaVuSans-Bold.ttf

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The one cache of the process (the atlas is shared by every ImGui context).
    static FontCache& Shared();

    ImFontAtlas* atlas() { return atlas_.get(); }  // the first bake's atlas
    // The atlases of later bakes, oldest first; each is built once and never changes after.
    struct Page {
        std::uint64_t id;  // never reused, so a texture made for a page can be matched to it
        ImFontAtlas* atlas;
    };
    std::vector<Page> pages() const;
    // A folder to take face files from instead of FontLocator's places ("" goes back to
    // those); forgets what was baked.
    void SetDirectory(std::string directory);
    const std::string& directory() const { return directory_; }

    // The font to draw a face at a pixel size with every block, for text not known in advance
    // (Dear ImGui's own widgets): the face's baked font nearest that size. A face is a file
    // name without ".ttf" (letters, digits, '-' and '_'); bold adds "-Bold". Text drawn with it
    // samples its atlas's texture (font->ContainerAtlas->TexID).
    ImFont* Get(std::string_view face, bool bold, float pixelSize);
    // The same with the blocks that text needs. Inside a frame a font that lacks some of them
    // stands in (their characters show U+FFFD) until the next frame.
    ImFont* Get(std::string_view face, bool bold, float pixelSize, std::string_view text);
    // Asks for a size (with every block, or with the blocks text needs) to be baked at the next
    // RebuildIfNeeded, without baking now (so many sizes are baked in one go).
    void Request(std::string_view face, bool bold, float pixelSize);
    void Request(std::string_view face, bool bold, float pixelSize, std::string_view text);
    // The same with blocks named (Block bits).
    ImFont* GetCovering(std::string_view face, bool bold, float pixelSize, std::uint32_t blocks);
    void RequestCovering(std::string_view face, bool bold, float pixelSize, std::uint32_t blocks);
    // Bakes the sizes asked for; true when a font was added (upload the new atlas).
    bool RebuildIfNeeded();
    std::uint64_t version() const { return version_; }          // bumps on every bake
    std::uint64_t mainVersion() const { return mainVersion_; }  // bumps when atlas() changes
    // How many times an atlas was built: once per atlas while nothing is rasterized twice.
    std::uint64_t atlasBuilds() const { return builds_; }
    bool usingBuiltinFont(std::string_view face, bool bold);  // the face's file was missing

    // Width and height of text at a pixel size, wrapped at wrapWidth (0: no wrapping).
    Vector2 Measure(std::string_view face, bool bold, float pixelSize, std::string_view text,
                    float wrapWidth = 0);

    static int QuantizeSize(float pixelSize);  // the size a request bakes at
    // A face's name as Get takes it: a file name without ".ttf" (letters, digits, '-', '_').
    static bool ValidFaceName(std::string_view face);

    // The blocks, as bits; kBasic is in every font.
    enum Block : std::uint32_t {
        kBasic = 1,
        kLatin = 2,  // Latin-1 and Latin Extended-A
        kGreek = 4,
        kCyrillic = 8,
        kSymbols = 16,
        kAllBlocks = 31
    };
    static std::uint32_t BlocksOf(std::string_view utf8);  // kBasic and those its characters need

    // A size as a face file ("DejaVuSans-Bold"), a pixel size and its blocks.
    struct Want {
        std::string face;
        int size = 0;
        std::uint32_t blocks = kBasic;
        bool operator==(const Want&) const = default;
    };
    std::vector<Want> baked() const;  // every size asked for, by face and size
    // Bakes these now, in one go (into the first atlas when nothing was baked yet). A start
    // calls it beside the opening window, before any UI context exists: Dear ImGui counts its
    // allocations in the current context, and there is none to share then.
    void Prebake(const std::vector<Want>& wants);

private:
    struct Face {
        std::string name;  // the file's name without ".ttf"
        std::string file;
        std::vector<unsigned char> data;  // empty: the built-in font stands in
    };
    struct OwnedPage {
        std::uint64_t id;
        std::unique_ptr<ImFontAtlas> atlas;
        int fonts = 0;  // those still in use; none: its texture can go
    };
    struct Baked {
        ImFont* font;
        std::uint32_t blocks;
        bool used = true;  // asked for since it was baked (a prebaked size may never be)
    };
    using Key = std::pair<int, int>;  // (face, size)
    int FaceIndex(std::string_view face, bool bold);
    // The atlas the next bake goes into: the main one until it is first built (and while no
    // frame holds it), then a fresh page.
    ImFontAtlas* OpenAtlas();
    // Adds the font with its blocks and those it had; Build() makes it.
    ImFont* Bake(ImFontAtlas* into, Key key, std::uint32_t blocks);
    void Build(ImFontAtlas* atlas);
    void Retire(const ImFont* font);  // a font baked again: its page may be done with

    std::unique_ptr<ImFontAtlas> atlas_;
    std::vector<OwnedPage> pages_;
    std::vector<std::unique_ptr<ImFontAtlas>> retired_;  // no font in use, kept till a reset
    std::uint64_t nextPageId_ = 1;
    std::string directory_;
    std::vector<Face> faces_;
    std::map<std::string, int, std::less<>> faceByName_;
    std::map<Key, Baked> fonts_;
    std::map<Key, std::uint32_t> pending_;  // blocks wanted beyond what is baked
    std::set<std::string> warned_;
    std::uint64_t version_ = 0, mainVersion_ = 0, builds_ = 0;
};

}  // namespace engine
