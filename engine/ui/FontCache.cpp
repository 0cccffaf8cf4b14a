#include "engine/ui/FontCache.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/ui/FontLocator.h"
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {

// Each block's ranges; U+FFFD, which ImGui then draws for anything else, and the ellipsis come
// with the basic one.
const ImWchar kBasicRanges[] = {0x0020, 0x007E, 0x2026, 0x2026, 0xFFFD, 0xFFFD};
const ImWchar kLatinRanges[] = {0x00A0, 0x017F};
const ImWchar kGreekRanges[] = {0x0370, 0x03FF};
const ImWchar kCyrillicRanges[] = {0x0400, 0x04FF};
// The punctuation, arrows and marks the screens and pad signs use.
const ImWchar kSymbolRanges[] = {0x2010, 0x205E, 0x20AC, 0x20AC, 0x2190, 0x2193, 0x25B2, 0x25BC,
                                 0x25CF, 0x25CF, 0x2605, 0x2606, 0x2692, 0x2692, 0x2713, 0x2717};

struct BlockRanges {
    FontCache::Block block;
    const ImWchar* ranges;
    size_t count;  // values, two a range
};
const BlockRanges kBlocks[] = {
    {FontCache::kBasic, kBasicRanges, std::size(kBasicRanges)},
    {FontCache::kLatin, kLatinRanges, std::size(kLatinRanges)},
    {FontCache::kGreek, kGreekRanges, std::size(kGreekRanges)},
    {FontCache::kCyrillic, kCyrillicRanges, std::size(kCyrillicRanges)},
    {FontCache::kSymbols, kSymbolRanges, std::size(kSymbolRanges)},
};

// The zero-ended ranges of a set of blocks; ImGui reads them when the atlas is built, so each
// set's list lives as long as the process.
const ImWchar* RangesOf(std::uint32_t blocks) {
    static std::map<std::uint32_t, std::vector<ImWchar>> lists;
    std::vector<ImWchar>& list = lists[blocks];
    if (list.empty()) {
        for (const BlockRanges& b : kBlocks)
            if (blocks & b.block) list.insert(list.end(), b.ranges, b.ranges + b.count);
        list.push_back(0);
    }
    return list.data();
}

std::uint32_t BlockOf(std::uint32_t c) {
    for (const BlockRanges& b : kBlocks)
        for (size_t i = 0; i + 1 < b.count; i += 2)
            if (c >= b.ranges[i] && c <= b.ranges[i + 1]) return b.block;
    return FontCache::kBasic;  // drawn as U+FFFD
}

}  // namespace

FontCache::FontCache() : atlas_(std::make_unique<ImFontAtlas>()) {}
FontCache::~FontCache() = default;

FontCache& FontCache::Shared() {
    static FontCache cache;
    return cache;
}

std::vector<FontCache::Page> FontCache::pages() const {
    std::vector<Page> out;
    out.reserve(pages_.size());
    for (const OwnedPage& p : pages_) out.push_back({p.id, p.atlas.get()});
    return out;
}

void FontCache::SetDirectory(std::string directory) {
    if (atlas_->Locked) return;  // never inside a frame
    directory_ = std::move(directory);
    atlas_->Clear();
    pages_.clear();
    retired_.clear();
    faces_.clear();
    faceByName_.clear();
    fonts_.clear();
    pending_.clear();
    warned_.clear();
    ++version_;
    ++mainVersion_;
}

int FontCache::QuantizeSize(float px) {
    // Written as a negation so that NaN is caught along with zero and negative sizes; all of them
    // end up at the minimum of 6.
    if (!(px > 0)) px = 1;
    // Steps of one pixel up to 40 and of four above it keep the number of baked sizes down: 18.4
    // gives 18, 50 gives 52, 200 is clamped to 128.
    int q = px <= 40 ? int(std::lround(px)) : int(std::lround(px / 4)) * 4;
    return std::clamp(q, 6, 128);
}

std::uint32_t FontCache::BlocksOf(std::string_view s) {
    std::uint32_t blocks = kBasic;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // A sequence's length from its lead byte; a stray byte counts as one character.
        const int n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        std::uint32_t c = n == 4 ? b & 0x07u : n == 3 ? b & 0x0Fu : n == 2 ? b & 0x1Fu : b;
        size_t j = 1;
        for (; j < size_t(n) && i + j < s.size(); ++j) {
            const auto next = static_cast<unsigned char>(s[i + j]);
            if ((next & 0xC0) != 0x80) break;
            c = (c << 6) | (next & 0x3Fu);
        }
        blocks |= j == size_t(n) ? BlockOf(c) : kBasic;
        i += j;
    }
    return blocks;
}

bool FontCache::ValidFaceName(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

int FontCache::FaceIndex(std::string_view face, bool bold) {
    std::string name = ValidFaceName(face) ? std::string(face) : std::string(kHouseFace);
    if (bold && !name.ends_with("-Bold")) name += "-Bold";
    if (auto it = faceByName_.find(name); it != faceByName_.end()) return it->second;

    Face f;
    f.name = name;
    std::vector<std::string> places =
        directory_.empty() ? FontLocator::Places(name)
                           : std::vector<std::string>{directory_ + "/" + name + ".ttf"};
    for (const std::string& place : places) {
        std::string bytes, why;
        if (ContentReader::Read(place, bytes, why) != FileRead::Result::Ok || bytes.empty())
            continue;
        f.file = place;
        f.data.assign(bytes.begin(), bytes.end());
        break;
    }
    if (f.file.empty()) f.file = places.back();  // for the message below
    int index;
    if (f.data.empty() && name != std::string(kHouseFace) + "-Bold") {
        // A face we do not have: use the house face instead.
        index = FaceIndex(kHouseFace, true);
    } else {
        // An error, so that it shows on screen: the stand-in has no accents, Greek or Cyrillic.
        if (f.data.empty() && warned_.insert(f.file).second)
            Log::Error("UI font " + name + ".ttf not found in " + directory_ +
                       " (Debian's fonts-dejavu-core installs it); text uses Dear ImGui's built-in "
                       "pixel font");
        index = int(faces_.size());
        faces_.push_back(std::move(f));
    }
    faceByName_[name] = index;
    return index;
}

bool FontCache::usingBuiltinFont(std::string_view face, bool bold) {
    return faces_[size_t(FaceIndex(face, bold))].data.empty();
}

ImFontAtlas* FontCache::OpenAtlas() {
    if (atlas_->Fonts.Size == 0 && !atlas_->Locked) return atlas_.get();
    // Adding to a built atlas would rasterize all of it again (and make its texture anew).
    pages_.push_back({nextPageId_++, std::make_unique<ImFontAtlas>()});
    return pages_.back().atlas.get();
}

ImFont* FontCache::Bake(ImFontAtlas* into, Key key, std::uint32_t blocks) {
    auto [face, size] = key;
    ImFontConfig cfg;
    cfg.SizePixels = float(size);
    cfg.OversampleH = size < 32 ? 2 : 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    ImFont* font;
    Face& f = faces_[size_t(face)];
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        blocks |= it->second.blocks;
        Retire(it->second.font);
    }
    if (f.data.empty()) {
        font = into->AddFontDefault(&cfg);
        blocks = kAllBlocks;  // as much as the built-in font has
    } else {
        cfg.FontDataOwnedByAtlas = false;  // one copy of the file, kept by the face
        font = into->AddFontFromMemoryTTF(f.data.data(), int(f.data.size()), float(size), &cfg,
                                          RangesOf(blocks));
    }
    fonts_[key] = {font, blocks};
    for (OwnedPage& p : pages_)
        if (p.atlas.get() == into) ++p.fonts;
    return font;
}

void FontCache::Retire(const ImFont* font) {
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].atlas.get() != font->ContainerAtlas || --pages_[i].fonts > 0) continue;
        // Kept, not freed: a caller may still hold the font until the frame ends.
        retired_.push_back(std::move(pages_[i].atlas));
        pages_.erase(pages_.begin() + std::ptrdiff_t(i));
        return;
    }
}

void FontCache::Build(ImFontAtlas* atlas) {
    atlas->Build();
    ++builds_;
    ++version_;
    if (atlas == atlas_.get()) ++mainVersion_;
}

ImFont* FontCache::GetCovering(std::string_view faceName, bool bold, float pixelSize,
                               std::uint32_t blocks) {
    const Key key{FaceIndex(faceName, bold), QuantizeSize(pixelSize)};
    auto it = fonts_.find(key);
    if (it != fonts_.end() && (it->second.blocks & blocks) == blocks) {
        it->second.used = true;
        return it->second.font;
    }
    if (!atlas_->Locked) {
        ImFontAtlas* into = OpenAtlas();
        ImFont* f = Bake(into, key, blocks);
        Build(into);
        return f;
    }
    // Inside a frame: bake before the next one. The size's font without those blocks stands
    // in, or else the nearest baked size of the face.
    pending_[key] |= blocks;
    if (it != fonts_.end()) return it->second.font;
    ImFont* best = nullptr;
    int bestDiff = 1 << 30;
    for (auto& [k, baked] : fonts_) {
        if (k.first != key.first) continue;
        int d = std::abs(k.second - key.second);
        if (d < bestDiff) {
            bestDiff = d;
            best = baked.font;
        }
    }
    return best ? best : (atlas_->Fonts.Size > 0 ? atlas_->Fonts[0] : nullptr);
}

ImFont* FontCache::Get(std::string_view face, bool bold, float pixelSize) {
    return GetCovering(face, bold, pixelSize, kAllBlocks);
}

ImFont* FontCache::Get(std::string_view face, bool bold, float pixelSize, std::string_view text) {
    return GetCovering(face, bold, pixelSize, BlocksOf(text));
}

void FontCache::RequestCovering(std::string_view faceName, bool bold, float pixelSize,
                                std::uint32_t blocks) {
    const Key key{FaceIndex(faceName, bold), QuantizeSize(pixelSize)};
    auto it = fonts_.find(key);
    if (it == fonts_.end() || (it->second.blocks & blocks) != blocks)
        pending_[key] |= blocks;
    else
        it->second.used = true;
}

void FontCache::Request(std::string_view face, bool bold, float pixelSize) {
    RequestCovering(face, bold, pixelSize, kAllBlocks);
}

void FontCache::Request(std::string_view face, bool bold, float pixelSize, std::string_view text) {
    RequestCovering(face, bold, pixelSize, BlocksOf(text));
}

bool FontCache::RebuildIfNeeded() {
    if (pending_.empty() || atlas_->Locked) return false;
    ImFontAtlas* into = nullptr;
    for (auto [key, blocks] : pending_) {
        auto it = fonts_.find(key);
        if (it != fonts_.end() && (it->second.blocks & blocks) == blocks) continue;
        if (!into) into = OpenAtlas();
        Bake(into, key, blocks);
    }
    pending_.clear();
    if (!into) return false;
    Build(into);
    return true;
}

std::vector<FontCache::Want> FontCache::baked() const {
    std::vector<Want> out;
    out.reserve(fonts_.size());
    for (const auto& [key, font] : fonts_)
        if (font.used) out.push_back({faces_[size_t(key.first)].name, key.second, font.blocks});
    return out;
}

void FontCache::Prebake(const std::vector<Want>& wants) {
    for (const Want& w : wants) RequestCovering(w.face, false, float(w.size), w.blocks | kBasic);
    RebuildIfNeeded();
    // Listed for the next start only once this run asks for them: sizes no longer drawn fall
    // out of the list.
    for (auto& [key, font] : fonts_) font.used = false;
}

Vector2 FontCache::Measure(std::string_view face, bool bold, float pixelSize, std::string_view text,
                           float wrapWidth) {
    ImFont* font = Get(face, bold, pixelSize, text);
    if (!font) return {};
    float w = 0;
    auto lines = TextLayout::Lines(font, pixelSize, text, wrapWidth);
    for (const auto& l : lines) w = std::max(w, l.width);
    return {w, float(lines.size()) * pixelSize};
}

}  // namespace engine
