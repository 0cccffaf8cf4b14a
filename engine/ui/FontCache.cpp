#include "engine/ui/FontCache.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/ui/FontLocator.h"
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {

// Latin-1 and Latin Extended-A, Greek and Cyrillic (typed names), the punctuation, arrows and
// marks the screens and pad signs use, and U+FFFD, which ImGui then draws for anything else.
const ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2010,
                                0x205E, 0x20AC, 0x20AC, 0x2190, 0x2193, 0x25B2, 0x25BC,
                                0x25CF, 0x25CF, 0x2605, 0x2606, 0x2692, 0x2692, 0x2713,
                                0x2717, 0xFFFD, 0xFFFD, 0};

bool ValidFaceName(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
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
    faces_.clear();
    faceByName_.clear();
    fonts_.clear();
    pending_.clear();
    warned_.clear();
    ++version_;
    ++mainVersion_;
}

int FontCache::QuantizeSize(float px) {
    if (!(px > 0)) px = 1;
    int q = px <= 40 ? int(std::lround(px)) : int(std::lround(px / 4)) * 4;
    return std::clamp(q, 6, 128);
}

int FontCache::FaceIndex(std::string_view face, bool bold) {
    std::string name = ValidFaceName(face) ? std::string(face) : std::string(kHouseFace);
    if (bold && !name.ends_with("-Bold")) name += "-Bold";
    if (auto it = faceByName_.find(name); it != faceByName_.end()) return it->second;

    Face f;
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

ImFont* FontCache::Bake(ImFontAtlas* into, int face, int size) {
    ImFontConfig cfg;
    cfg.SizePixels = float(size);
    cfg.OversampleH = size < 32 ? 2 : 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    ImFont* font;
    Face& f = faces_[size_t(face)];
    if (f.data.empty()) {
        font = into->AddFontDefault(&cfg);
    } else {
        cfg.FontDataOwnedByAtlas = false;  // one copy of the file, kept by the face
        font = into->AddFontFromMemoryTTF(f.data.data(), int(f.data.size()), float(size), &cfg,
                                          kGlyphRanges);
    }
    fonts_[{face, size}] = font;
    return font;
}

void FontCache::Build(ImFontAtlas* atlas) {
    atlas->Build();
    ++builds_;
    ++version_;
    if (atlas == atlas_.get()) ++mainVersion_;
}

ImFont* FontCache::Get(std::string_view faceName, bool bold, float pixelSize) {
    int face = FaceIndex(faceName, bold);
    int size = QuantizeSize(pixelSize);
    if (auto it = fonts_.find({face, size}); it != fonts_.end()) return it->second;
    if (!atlas_->Locked) {
        ImFontAtlas* into = OpenAtlas();
        ImFont* f = Bake(into, face, size);
        Build(into);
        return f;
    }
    // Inside a frame: bake before the next one; the nearest baked size of the face stands in.
    pending_.insert({face, size});
    ImFont* best = nullptr;
    int bestDiff = 1 << 30;
    for (auto& [key, font] : fonts_) {
        if (key.first != face) continue;
        int d = std::abs(key.second - size);
        if (d < bestDiff) {
            bestDiff = d;
            best = font;
        }
    }
    return best ? best : (atlas_->Fonts.Size > 0 ? atlas_->Fonts[0] : nullptr);
}

void FontCache::Request(std::string_view faceName, bool bold, float pixelSize) {
    int face = FaceIndex(faceName, bold);
    int size = QuantizeSize(pixelSize);
    if (!fonts_.count({face, size})) pending_.insert({face, size});
}

bool FontCache::RebuildIfNeeded() {
    if (pending_.empty() || atlas_->Locked) return false;
    ImFontAtlas* into = nullptr;
    for (auto [face, size] : pending_)
        if (!fonts_.count({face, size})) {
            if (!into) into = OpenAtlas();
            Bake(into, face, size);
        }
    pending_.clear();
    if (!into) return false;
    Build(into);
    return true;
}

Vector2 FontCache::Measure(std::string_view face, bool bold, float pixelSize, std::string_view text,
                           float wrapWidth) {
    ImFont* font = Get(face, bold, pixelSize);
    if (!font) return {};
    float w = 0;
    auto lines = TextLayout::Lines(font, pixelSize, text, wrapWidth);
    for (const auto& l : lines) w = std::max(w, l.width);
    return {w, float(lines.size()) * pixelSize};
}

}  // namespace engine
