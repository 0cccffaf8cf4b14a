// Fades a group of texts and images together by one opacity factor, and carries the scene
// tools that record the group and recolour or re-font every text and image in the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/base/MB.h"
#include "toolkit/Types.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// This engine has one text kind: the world-space texts (on a world-space canvas) are tmpLis,
// the screen ones txtLis; tmLis is kept for scenes that list texts there by hand.
class UIChange : public MB {
public:
    static void Register();  // its fields, for content

    float alpha = 1;                     // clamped to 0..1 every frame
    ::Color color{1, 1, 1, 1};           // recolour tool: what to look for
    ::Color color2{1, 1, 1, 1};          // and what to put instead
    std::string font = "DejaVuSans";     // re-font tool: for screen texts
    std::string tmpFont = "DejaVuSans";  // and for world-space texts
    std::vector<engine::Ref<engine::Text>> tmpLis, tmLis, txtLis;
    std::vector<engine::Ref<engine::Image>> imgLis;
    std::vector<float> tmpALis, tmALis, txtALis, imgALis;  // each member's recorded opacity

    void Update() override;  // every member at recorded opacity x alpha

    void Alpha();  // records the group: this object and its active descendants
    void Color();  // every text and image in the scene coloured `color` becomes `color2`
    void Font();   // every text in the scene takes `font` (world-space ones `tmpFont`)
};
