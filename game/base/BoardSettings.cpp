#include "game/base/BoardSettings.h"

std::vector<Color> BoardSettings::DefaultBotCols() {
    static const int rgb[18][3] = {
        {233, 30, 99},  {156, 39, 176},  {103, 58, 183}, {63, 81, 181}, {33, 150, 243},
        {3, 169, 244},  {0, 188, 212},   {0, 150, 136},  {76, 175, 80}, {139, 195, 74},
        {205, 220, 57}, {255, 235, 59},  {255, 193, 7},  {255, 152, 0}, {255, 87, 34},
        {121, 85, 72},  {158, 158, 158}, {96, 125, 139},
    };
    std::vector<Color> cols;
    cols.reserve(18);
    for (const auto& c : rgb)
        cols.emplace_back(float(c[0]) / 255.0f, float(c[1]) / 255.0f, float(c[2]) / 255.0f, 1.0f);
    return cols;
}
