// Col: the named colour table (transparent `clear` and the 148 standard web colour names,
// byte values / 255, alpha 1) and colour editing: channel replacement, reading and changing
// hue, saturation and value, and defaults for unset (all-zero) colours.
#pragma once

#include <span>
#include <string_view>

#include "toolkit/Types.h"

namespace col_detail {
// Dividing by a float keeps the fraction: 128 becomes about 0.502, where integer division would
// give 0. Arguments are not range-checked, so a byte above 255 yields a channel above 1. It lives
// outside Col because a constexpr member function cannot be used to initialise static constants of
// its own class while that class is still incomplete.
constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }
}  // namespace col_detail

struct Col {
    // One table entry. The name is a view that does not own its characters, so it must refer to
    // text that outlives the entry, as string literals do.
    struct Named {
        std::string_view name;
        // A copy of the constant's value; the pointer that Find returns aims at this field, not at
        // the constant.
        Color color;
    };

    // Written out channel by channel because Rgb would force alpha 1. Def treats this value as
    // "not set", so it cannot also be used to ask for full transparency wherever Def is applied.
    // It has no table entry, and Find("clear") gives null.
    static constexpr Color clear{0, 0, 0, 0};
    // From here on each constant is three bytes turned into floats at compile time: 240, 248, 255
    // becomes about 0.941, 0.973, 1.
    static constexpr Color aliceBlue = col_detail::Rgb(240, 248, 255);
    static constexpr Color antiqueWhite = col_detail::Rgb(250, 235, 215);
    // Same bytes as cyan, so a colour value alone cannot tell which of the two names it came from.
    static constexpr Color aqua = col_detail::Rgb(0, 255, 255);
    static constexpr Color aquamarine = col_detail::Rgb(127, 255, 212);
    static constexpr Color azure = col_detail::Rgb(240, 255, 255);
    static constexpr Color beige = col_detail::Rgb(245, 245, 220);
    static constexpr Color bisque = col_detail::Rgb(255, 228, 196);
    // Opaque, and so different from clear in alpha alone; that difference is what lets Def leave a
    // deliberate black untouched.
    static constexpr Color black = col_detail::Rgb(0, 0, 0);
    static constexpr Color blanchedAlmond = col_detail::Rgb(255, 235, 205);
    static constexpr Color blue = col_detail::Rgb(0, 0, 255);
    static constexpr Color blueViolet = col_detail::Rgb(138, 43, 226);
    static constexpr Color brown = col_detail::Rgb(165, 42, 42);
    static constexpr Color burlyWood = col_detail::Rgb(222, 184, 135);
    static constexpr Color cadetBlue = col_detail::Rgb(95, 158, 160);
    static constexpr Color chartreuse = col_detail::Rgb(127, 255, 0);
    static constexpr Color chocolate = col_detail::Rgb(210, 105, 30);
    static constexpr Color coral = col_detail::Rgb(255, 127, 80);
    static constexpr Color cornflowerBlue = col_detail::Rgb(100, 149, 237);
    static constexpr Color cornsilk = col_detail::Rgb(255, 248, 220);
    static constexpr Color crimson = col_detail::Rgb(220, 20, 60);
    static constexpr Color cyan = col_detail::Rgb(0, 255, 255);
    static constexpr Color darkBlue = col_detail::Rgb(0, 0, 139);
    static constexpr Color darkCyan = col_detail::Rgb(0, 139, 139);
    static constexpr Color darkGoldenRod = col_detail::Rgb(184, 134, 11);
    // Lighter than plain gray despite its name: 169 / 255 is about 0.663 against 0.502 for gray.
    // The web names define it so, and swapping the two would break the match with them.
    static constexpr Color darkGray = col_detail::Rgb(169, 169, 169);
    // The gray shades exist in both spellings as separate constants with equal bytes. Changing one
    // means changing its twin, or the two names drift apart.
    static constexpr Color darkGrey = col_detail::Rgb(169, 169, 169);
    static constexpr Color darkGreen = col_detail::Rgb(0, 100, 0);
    static constexpr Color darkKhaki = col_detail::Rgb(189, 183, 107);
    static constexpr Color darkMagenta = col_detail::Rgb(139, 0, 139);
    static constexpr Color darkOliveGreen = col_detail::Rgb(85, 107, 47);
    static constexpr Color darkOrange = col_detail::Rgb(255, 140, 0);
    static constexpr Color darkOrchid = col_detail::Rgb(153, 50, 204);
    static constexpr Color darkRed = col_detail::Rgb(139, 0, 0);
    static constexpr Color darkSalmon = col_detail::Rgb(233, 150, 122);
    static constexpr Color darkSeaGreen = col_detail::Rgb(143, 188, 143);
    static constexpr Color darkSlateBlue = col_detail::Rgb(72, 61, 139);
    static constexpr Color darkSlateGray = col_detail::Rgb(47, 79, 79);
    static constexpr Color darkSlateGrey = col_detail::Rgb(47, 79, 79);
    static constexpr Color darkTurquoise = col_detail::Rgb(0, 206, 209);
    static constexpr Color darkViolet = col_detail::Rgb(148, 0, 211);
    static constexpr Color deepPink = col_detail::Rgb(255, 20, 147);
    static constexpr Color deepSkyBlue = col_detail::Rgb(0, 191, 255);
    static constexpr Color dimGray = col_detail::Rgb(105, 105, 105);
    static constexpr Color dimGrey = col_detail::Rgb(105, 105, 105);
    static constexpr Color dodgerBlue = col_detail::Rgb(30, 144, 255);
    static constexpr Color fireBrick = col_detail::Rgb(178, 34, 34);
    static constexpr Color floralWhite = col_detail::Rgb(255, 250, 240);
    static constexpr Color forestGreen = col_detail::Rgb(34, 139, 34);
    // Same bytes as magenta.
    static constexpr Color fuchsia = col_detail::Rgb(255, 0, 255);
    static constexpr Color gainsboro = col_detail::Rgb(220, 220, 220);
    static constexpr Color ghostWhite = col_detail::Rgb(248, 248, 255);
    static constexpr Color gold = col_detail::Rgb(255, 215, 0);
    static constexpr Color goldenRod = col_detail::Rgb(218, 165, 32);
    static constexpr Color gray = col_detail::Rgb(128, 128, 128);
    static constexpr Color grey = col_detail::Rgb(128, 128, 128);
    // Half intensity, as in the web names. The full 0, 255, 0 green is called lime.
    static constexpr Color green = col_detail::Rgb(0, 128, 0);
    static constexpr Color greenYellow = col_detail::Rgb(173, 255, 47);
    static constexpr Color honeyDew = col_detail::Rgb(240, 255, 240);
    static constexpr Color hotPink = col_detail::Rgb(255, 105, 180);
    static constexpr Color indianRed = col_detail::Rgb(205, 92, 92);
    static constexpr Color indigo = col_detail::Rgb(75, 0, 130);
    static constexpr Color ivory = col_detail::Rgb(255, 255, 240);
    static constexpr Color khaki = col_detail::Rgb(240, 230, 140);
    static constexpr Color lavender = col_detail::Rgb(230, 230, 250);
    static constexpr Color lavenderBlush = col_detail::Rgb(255, 240, 245);
    static constexpr Color lawnGreen = col_detail::Rgb(124, 252, 0);
    static constexpr Color lemonChiffon = col_detail::Rgb(255, 250, 205);
    static constexpr Color lightBlue = col_detail::Rgb(173, 216, 230);
    static constexpr Color lightCoral = col_detail::Rgb(240, 128, 128);
    static constexpr Color lightCyan = col_detail::Rgb(224, 255, 255);
    static constexpr Color lightGoldenRodYellow = col_detail::Rgb(250, 250, 210);
    static constexpr Color lightGray = col_detail::Rgb(211, 211, 211);
    static constexpr Color lightGrey = col_detail::Rgb(211, 211, 211);
    static constexpr Color lightGreen = col_detail::Rgb(144, 238, 144);
    static constexpr Color lightPink = col_detail::Rgb(255, 182, 193);
    static constexpr Color lightSalmon = col_detail::Rgb(255, 160, 122);
    static constexpr Color lightSeaGreen = col_detail::Rgb(32, 178, 170);
    static constexpr Color lightSkyBlue = col_detail::Rgb(135, 206, 250);
    static constexpr Color lightSlateGray = col_detail::Rgb(119, 136, 153);
    static constexpr Color lightSlateGrey = col_detail::Rgb(119, 136, 153);
    static constexpr Color lightSteelBlue = col_detail::Rgb(176, 196, 222);
    static constexpr Color lightYellow = col_detail::Rgb(255, 255, 224);
    static constexpr Color lime = col_detail::Rgb(0, 255, 0);
    static constexpr Color limeGreen = col_detail::Rgb(50, 205, 50);
    static constexpr Color linen = col_detail::Rgb(250, 240, 230);
    static constexpr Color magenta = col_detail::Rgb(255, 0, 255);
    static constexpr Color maroon = col_detail::Rgb(128, 0, 0);
    static constexpr Color mediumAquaMarine = col_detail::Rgb(102, 205, 170);
    static constexpr Color mediumBlue = col_detail::Rgb(0, 0, 205);
    static constexpr Color mediumOrchid = col_detail::Rgb(186, 85, 211);
    static constexpr Color mediumPurple = col_detail::Rgb(147, 112, 219);
    static constexpr Color mediumSeaGreen = col_detail::Rgb(60, 179, 113);
    static constexpr Color mediumSlateBlue = col_detail::Rgb(123, 104, 238);
    static constexpr Color mediumSpringGreen = col_detail::Rgb(0, 250, 154);
    static constexpr Color mediumTurquoise = col_detail::Rgb(72, 209, 204);
    static constexpr Color mediumVioletRed = col_detail::Rgb(199, 21, 133);
    static constexpr Color midnightBlue = col_detail::Rgb(25, 25, 112);
    static constexpr Color mintCream = col_detail::Rgb(245, 255, 250);
    static constexpr Color mistyRose = col_detail::Rgb(255, 228, 225);
    static constexpr Color moccasin = col_detail::Rgb(255, 228, 181);
    static constexpr Color navajoWhite = col_detail::Rgb(255, 222, 173);
    static constexpr Color navy = col_detail::Rgb(0, 0, 128);
    static constexpr Color oldLace = col_detail::Rgb(253, 245, 230);
    static constexpr Color olive = col_detail::Rgb(128, 128, 0);
    static constexpr Color oliveDrab = col_detail::Rgb(107, 142, 35);
    static constexpr Color orange = col_detail::Rgb(255, 165, 0);
    static constexpr Color orangeRed = col_detail::Rgb(255, 69, 0);
    static constexpr Color orchid = col_detail::Rgb(218, 112, 214);
    static constexpr Color paleGoldenRod = col_detail::Rgb(238, 232, 170);
    static constexpr Color paleGreen = col_detail::Rgb(152, 251, 152);
    static constexpr Color paleTurquoise = col_detail::Rgb(175, 238, 238);
    static constexpr Color paleVioletRed = col_detail::Rgb(219, 112, 147);
    static constexpr Color papayaWhip = col_detail::Rgb(255, 239, 213);
    static constexpr Color peachPuff = col_detail::Rgb(255, 218, 185);
    static constexpr Color peru = col_detail::Rgb(205, 133, 63);
    static constexpr Color pink = col_detail::Rgb(255, 192, 203);
    static constexpr Color plum = col_detail::Rgb(221, 160, 221);
    static constexpr Color powderBlue = col_detail::Rgb(176, 224, 230);
    static constexpr Color purple = col_detail::Rgb(128, 0, 128);
    // Its bytes are multiples of 51, so the channels come to 0.4, 0.2 and 0.6.
    static constexpr Color rebeccaPurple = col_detail::Rgb(102, 51, 153);
    static constexpr Color red = col_detail::Rgb(255, 0, 0);
    static constexpr Color rosyBrown = col_detail::Rgb(188, 143, 143);
    static constexpr Color royalBlue = col_detail::Rgb(65, 105, 225);
    static constexpr Color saddleBrown = col_detail::Rgb(139, 69, 19);
    static constexpr Color salmon = col_detail::Rgb(250, 128, 114);
    static constexpr Color sandyBrown = col_detail::Rgb(244, 164, 96);
    static constexpr Color seaGreen = col_detail::Rgb(46, 139, 87);
    static constexpr Color seaShell = col_detail::Rgb(255, 245, 238);
    static constexpr Color sienna = col_detail::Rgb(160, 82, 45);
    static constexpr Color silver = col_detail::Rgb(192, 192, 192);
    static constexpr Color skyBlue = col_detail::Rgb(135, 206, 235);
    static constexpr Color slateBlue = col_detail::Rgb(106, 90, 205);
    static constexpr Color slateGray = col_detail::Rgb(112, 128, 144);
    static constexpr Color slateGrey = col_detail::Rgb(112, 128, 144);
    static constexpr Color snow = col_detail::Rgb(255, 250, 250);
    static constexpr Color springGreen = col_detail::Rgb(0, 255, 127);
    static constexpr Color steelBlue = col_detail::Rgb(70, 130, 180);
    static constexpr Color tan = col_detail::Rgb(210, 180, 140);
    static constexpr Color teal = col_detail::Rgb(0, 128, 128);
    static constexpr Color thistle = col_detail::Rgb(216, 191, 216);
    static constexpr Color tomato = col_detail::Rgb(255, 99, 71);
    static constexpr Color turquoise = col_detail::Rgb(64, 224, 208);
    static constexpr Color violet = col_detail::Rgb(238, 130, 238);
    static constexpr Color wheat = col_detail::Rgb(245, 222, 179);
    // Crt::Pri falls back to this when it is given the all-zero colour.
    static constexpr Color white = col_detail::Rgb(255, 255, 255);
    static constexpr Color whiteSmoke = col_detail::Rgb(245, 245, 245);
    static constexpr Color yellow = col_detail::Rgb(255, 255, 0);
    static constexpr Color yellowGreen = col_detail::Rgb(154, 205, 50);

    // Every named colour above except clear, in alphabetical order.
    static std::span<const Named> All();
    static const Color* Find(std::string_view name);  // null when no colour has that name

    // Copies of c with channels replaced; in Rgba a negative argument keeps c's channel.
    static constexpr Color R(Color c, float r) { return {r, c.g, c.b, c.a}; }
    // The single-channel setters store the argument as it is, with no clamping and no "keep"
    // value: -1 here really becomes a channel of -1, unlike in Rgba.
    static constexpr Color G(Color c, float g) { return {c.r, g, c.b, c.a}; }
    static constexpr Color B(Color c, float b) { return {c.r, c.g, b, c.a}; }
    // Keeps the colour channels even at alpha 0, so a faded colour can be brought back by setting
    // alpha again.
    static constexpr Color A(Color c, float a) { return {c.r, c.g, c.b, a}; }
    static constexpr Color Rgba(Color c, float r, float g, float b, float a) {
        // Zero is a real value and only negatives mean "keep": red with r = -1, g = 0.5, b = -1, a
        // = -1 gives (1, 0.5, 0, 1). Values above 1 go through unclamped.
        return {r < 0 ? c.r : r, g < 0 ? c.g : g, b < 0 ? c.b : b, a < 0 ? c.a : a};
    }

    // Hue, saturation and value, each in [0, 1]; hue turns red, yellow, green, cyan, blue,
    // magenta and is 0 for greys.
    static float H(Color c) { return Hsv(c, 0); }
    static float S(Color c) { return Hsv(c, 1); }
    static float V(Color c) { return Hsv(c, 2); }
    static float Hsv(Color c, int hsvIdx);  // 0 hue, 1 saturation, 2 value; NaN for any other index
    static void RgbHsv(Color c, float& h, float& s, float& v);
    static Color HsvRgb(float h, float s, float v,
                        bool hdr = false);  // alpha 1; hdr: channels may pass 1

    // c with one HSV component set (clamped) or shifted (wrapped around when isRep).
    static Color H(Color c, float h) { return Hsva(c, h, -1, -1, -1, 0, 0, 0, false); }
    static Color S(Color c, float s) { return Hsva(c, -1, s, -1, -1, 0, 0, 0, false); }
    static Color V(Color c, float v) { return Hsva(c, -1, -1, v, -1, 0, 0, 0, false); }
    static Color Dh(Color c, float dh, bool isRep) {
        return Hsva(c, -1, -1, -1, -1, dh, 0, 0, isRep);
    }
    static Color Ds(Color c, float ds, bool isRep) {
        return Hsva(c, -1, -1, -1, -1, 0, ds, 0, isRep);
    }
    static Color Dv(Color c, float dv, bool isRep) {
        return Hsva(c, -1, -1, -1, -1, 0, 0, dv, isRep);
    }
    // Negative h, s, v or a keep c's own; the deltas are added after; each result is clamped
    // to [0, 1], or wrapped into it when isRep and its delta is not about 0.
    static Color Hsva(Color c, float h, float s, float v, float a, float dh, float ds, float dv,
                      bool isRep);

    // In place: c becomes def when it is the all-zero colour (0, 0, 0, 0).
    static void Def(Color& c, Color def) {
        // Opaque black has alpha 1 and is kept. When def is itself clear, c stays clear.
        if (c == clear) c = def;
    }
    // In effect only alpha changes, from (0, 0, 0, 0) to (0, 0, 0, 1).
    static void DefBlack(Color& c) { Def(c, black); }
};
