#include "toolkit/Col.h"

#include <algorithm>
#include <array>

#include "toolkit/M.h"

namespace {

constexpr std::array kNamed =
    std::to_array<Col::Named>({{"aliceBlue", Col::aliceBlue},
                               {"antiqueWhite", Col::antiqueWhite},
                               {"aqua", Col::aqua},
                               {"aquamarine", Col::aquamarine},
                               {"azure", Col::azure},
                               {"beige", Col::beige},
                               {"bisque", Col::bisque},
                               {"black", Col::black},
                               {"blanchedAlmond", Col::blanchedAlmond},
                               {"blue", Col::blue},
                               {"blueViolet", Col::blueViolet},
                               {"brown", Col::brown},
                               {"burlyWood", Col::burlyWood},
                               {"cadetBlue", Col::cadetBlue},
                               {"chartreuse", Col::chartreuse},
                               {"chocolate", Col::chocolate},
                               {"coral", Col::coral},
                               {"cornflowerBlue", Col::cornflowerBlue},
                               {"cornsilk", Col::cornsilk},
                               {"crimson", Col::crimson},
                               {"cyan", Col::cyan},
                               {"darkBlue", Col::darkBlue},
                               {"darkCyan", Col::darkCyan},
                               {"darkGoldenRod", Col::darkGoldenRod},
                               {"darkGray", Col::darkGray},
                               {"darkGrey", Col::darkGrey},
                               {"darkGreen", Col::darkGreen},
                               {"darkKhaki", Col::darkKhaki},
                               {"darkMagenta", Col::darkMagenta},
                               {"darkOliveGreen", Col::darkOliveGreen},
                               {"darkOrange", Col::darkOrange},
                               {"darkOrchid", Col::darkOrchid},
                               {"darkRed", Col::darkRed},
                               {"darkSalmon", Col::darkSalmon},
                               {"darkSeaGreen", Col::darkSeaGreen},
                               {"darkSlateBlue", Col::darkSlateBlue},
                               {"darkSlateGray", Col::darkSlateGray},
                               {"darkSlateGrey", Col::darkSlateGrey},
                               {"darkTurquoise", Col::darkTurquoise},
                               {"darkViolet", Col::darkViolet},
                               {"deepPink", Col::deepPink},
                               {"deepSkyBlue", Col::deepSkyBlue},
                               {"dimGray", Col::dimGray},
                               {"dimGrey", Col::dimGrey},
                               {"dodgerBlue", Col::dodgerBlue},
                               {"fireBrick", Col::fireBrick},
                               {"floralWhite", Col::floralWhite},
                               {"forestGreen", Col::forestGreen},
                               {"fuchsia", Col::fuchsia},
                               {"gainsboro", Col::gainsboro},
                               {"ghostWhite", Col::ghostWhite},
                               {"gold", Col::gold},
                               {"goldenRod", Col::goldenRod},
                               {"gray", Col::gray},
                               {"grey", Col::grey},
                               {"green", Col::green},
                               {"greenYellow", Col::greenYellow},
                               {"honeyDew", Col::honeyDew},
                               {"hotPink", Col::hotPink},
                               {"indianRed", Col::indianRed},
                               {"indigo", Col::indigo},
                               {"ivory", Col::ivory},
                               {"khaki", Col::khaki},
                               {"lavender", Col::lavender},
                               {"lavenderBlush", Col::lavenderBlush},
                               {"lawnGreen", Col::lawnGreen},
                               {"lemonChiffon", Col::lemonChiffon},
                               {"lightBlue", Col::lightBlue},
                               {"lightCoral", Col::lightCoral},
                               {"lightCyan", Col::lightCyan},
                               {"lightGoldenRodYellow", Col::lightGoldenRodYellow},
                               {"lightGray", Col::lightGray},
                               {"lightGrey", Col::lightGrey},
                               {"lightGreen", Col::lightGreen},
                               {"lightPink", Col::lightPink},
                               {"lightSalmon", Col::lightSalmon},
                               {"lightSeaGreen", Col::lightSeaGreen},
                               {"lightSkyBlue", Col::lightSkyBlue},
                               {"lightSlateGray", Col::lightSlateGray},
                               {"lightSlateGrey", Col::lightSlateGrey},
                               {"lightSteelBlue", Col::lightSteelBlue},
                               {"lightYellow", Col::lightYellow},
                               {"lime", Col::lime},
                               {"limeGreen", Col::limeGreen},
                               {"linen", Col::linen},
                               {"magenta", Col::magenta},
                               {"maroon", Col::maroon},
                               {"mediumAquaMarine", Col::mediumAquaMarine},
                               {"mediumBlue", Col::mediumBlue},
                               {"mediumOrchid", Col::mediumOrchid},
                               {"mediumPurple", Col::mediumPurple},
                               {"mediumSeaGreen", Col::mediumSeaGreen},
                               {"mediumSlateBlue", Col::mediumSlateBlue},
                               {"mediumSpringGreen", Col::mediumSpringGreen},
                               {"mediumTurquoise", Col::mediumTurquoise},
                               {"mediumVioletRed", Col::mediumVioletRed},
                               {"midnightBlue", Col::midnightBlue},
                               {"mintCream", Col::mintCream},
                               {"mistyRose", Col::mistyRose},
                               {"moccasin", Col::moccasin},
                               {"navajoWhite", Col::navajoWhite},
                               {"navy", Col::navy},
                               {"oldLace", Col::oldLace},
                               {"olive", Col::olive},
                               {"oliveDrab", Col::oliveDrab},
                               {"orange", Col::orange},
                               {"orangeRed", Col::orangeRed},
                               {"orchid", Col::orchid},
                               {"paleGoldenRod", Col::paleGoldenRod},
                               {"paleGreen", Col::paleGreen},
                               {"paleTurquoise", Col::paleTurquoise},
                               {"paleVioletRed", Col::paleVioletRed},
                               {"papayaWhip", Col::papayaWhip},
                               {"peachPuff", Col::peachPuff},
                               {"peru", Col::peru},
                               {"pink", Col::pink},
                               {"plum", Col::plum},
                               {"powderBlue", Col::powderBlue},
                               {"purple", Col::purple},
                               {"rebeccaPurple", Col::rebeccaPurple},
                               {"red", Col::red},
                               {"rosyBrown", Col::rosyBrown},
                               {"royalBlue", Col::royalBlue},
                               {"saddleBrown", Col::saddleBrown},
                               {"salmon", Col::salmon},
                               {"sandyBrown", Col::sandyBrown},
                               {"seaGreen", Col::seaGreen},
                               {"seaShell", Col::seaShell},
                               {"sienna", Col::sienna},
                               {"silver", Col::silver},
                               {"skyBlue", Col::skyBlue},
                               {"slateBlue", Col::slateBlue},
                               {"slateGray", Col::slateGray},
                               {"slateGrey", Col::slateGrey},
                               {"snow", Col::snow},
                               {"springGreen", Col::springGreen},
                               {"steelBlue", Col::steelBlue},
                               {"tan", Col::tan},
                               {"teal", Col::teal},
                               {"thistle", Col::thistle},
                               {"tomato", Col::tomato},
                               {"turquoise", Col::turquoise},
                               {"violet", Col::violet},
                               {"wheat", Col::wheat},
                               {"white", Col::white},
                               {"whiteSmoke", Col::whiteSmoke},
                               {"yellow", Col::yellow},
                               {"yellowGreen", Col::yellowGreen}});

// Clamped, or wrapped when asked and the component actually moved.
float Limit(float x, float delta, bool isRep) {
    // Hsva passes one isRep for all three components, so the delta test keeps the unmoved ones out
    // of the wrap. Without it, shifting only the hue of a fully saturated colour would also wrap
    // its saturation of 1, which could come back as 0 and turn the colour grey.
    return isRep && !M::Apx(delta, 0) ? M::Rep(x, 1) : M::Clamp01(x);
}

}  // namespace

std::span<const Col::Named> Col::All() { return kNamed; }

// Scans the table from the start and compares exactly, so case matters: "aliceBlue" is found and
// "AliceBlue" gives null.
const Color* Col::Find(std::string_view name) {
    // The loop variable must stay a reference: the address returned is that of the table entry,
    // and with a copy it would dangle as soon as the function returned.
    for (const Named& n : kNamed)
        if (n.name == name) return &n.color;
    return nullptr;
}

float Col::Hsv(Color c, int hsvIdx) {
    float hsv[3];
    RgbHsv(c, hsv[0], hsv[1], hsv[2]);
    // The index is tested before the array is read. NaN compares unequal even to itself, so a
    // caller has to detect a bad index with an isnan test, not with ==.
    return hsvIdx >= 0 && hsvIdx < 3 ? hsv[hsvIdx] : M::NaN;
}

void Col::RgbHsv(Color c, float& h, float& s, float& v) { Color::RGBToHSV(c, h, s, v); }

Color Col::HsvRgb(float h, float s, float v, bool hdr) {
    Color c = Color::HSVToRGB(h, s, v);
    // The conversion above runs the same way for both settings; hdr only decides whether channels
    // beyond 1 survive this step.
    if (!hdr) c = {M::Clamp01(c.r), M::Clamp01(c.g), M::Clamp01(c.b), 1};
    // Needed for the hdr path, which skipped the line above and still has whatever alpha the
    // conversion gave.
    c.a = 1;
    return c;
}

Color Col::Hsva(Color c, float h, float s, float v, float a, float dh, float ds, float dv,
                bool isRep) {
    float H, S, V;
    RgbHsv(c, H, S, V);
    float h2 = Limit((h >= 0 ? h : H) + dh, dh, isRep);
    float s2 = Limit((s >= 0 ? s : S) + ds, ds, isRep);
    float v2 = Limit((v >= 0 ? v : V) + dv, dv, isRep);
    Color out = HsvRgb(h2, s2, v2, false);
    out.a = a >= 0 ? a : c.a;
    return out;
}
