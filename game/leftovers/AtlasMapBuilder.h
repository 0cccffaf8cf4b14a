// Lays out the level maps of an atlas picture as tiles at start, side by side in rows. A
// filled tile is a round post in its pixel's colour; each corner flag of a filled tile squares
// that quarter off, so neighbouring tiles join and free corners stay round; a corner flag of
// an empty tile fills the notch between two filled sides.
#pragma once

#include <memory>
#include <vector>

#include "game/base/MB.h"

namespace engine {
class Material;
class SpriteTexture;
}  // namespace engine
struct LevelTile;

class AtlasMapBuilder : public MB {
public:
    static void Register();  // its fields, for content
    bool CheckFields(FieldProblem& problem) const override;

    std::shared_ptr<engine::SpriteTexture> atlas;
    Color borderCol = Color::magenta();  // the frames around the maps
    Color emptyCol = Color::white();     // pixels without a tile
    bool isCorner = true;                // corner rule (see A::TexGetTiles)
    std::vector<int> levels;             // the maps to show, from 1; empty: every map of the atlas
    int columns = 2;                     // maps side by side in a row
    float gap = 2;                       // tiles between maps
    float height = 0.5f;                 // of a tile, in tiles
    std::shared_ptr<engine::Material> plateMaterial;  // under each map; none: no plate

    static constexpr int kMaxLevels = 256;

    void Start() override;
    int mapsBuilt() const { return mapsBuilt_; }
    int tilesBuilt() const { return tilesBuilt_; }

private:
    int mapsBuilt_ = 0, tilesBuilt_ = 0;
};
