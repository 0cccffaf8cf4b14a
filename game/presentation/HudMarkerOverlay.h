// The screen-space name overlay: draws every signed-up marker in the immediate-mode pass, as
// a label by the character while it is on screen and as a pointer at the screen's edge, aimed
// at it, while it is not. What shows depends on the game's follow type; the layout is worked
// out apart from the drawing so that it can be checked without a screen.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/ImGuiDrawer.h"
#include "game/base/Singleton.h"
#include "game/enums/FollowType.h"
#include "toolkit/Types.h"

namespace engine {
class Camera;
}
class HudMarker;

class HudMarkerOverlay : public Singleton<HudMarkerOverlay>, public engine::ImGuiDrawer {
public:
    static void Register();  // its fields, for content

    // The one text style of every label; the names set its size and lift.
    engine::GuiStyle style = DefaultStyle();

    static engine::GuiStyle DefaultStyle();

    void Add(HudMarker* marker);  // once per marker; dead ones drop out by themselves
    void OnImGui() override;

    // What a character's marker may show under a follow type.
    struct Shows {
        bool label = false;        // the name by the character while it is on screen
        bool pointer = false;      // an arrow at the edge while it is off screen
        bool pointerText = false;  // the name and distance beside that arrow
    };
    static Shows Rules(FollowType followType, bool live, int kills, int showFollowLive,
                       int characters);

    // Where a point lands: on screen at its pixel, or clamped to the edge (margin pixels in)
    // along the way towards it. Pixels from the top-left corner; dir points at the target.
    struct Place {
        bool onScreen = false;
        Vector2 pos;
        Vector2 dir;
    };
    static Place Locate(const engine::Camera& cam, Vector3 world, float width, float height,
                        float margin);

    // One marker as it is drawn this frame.
    struct Item {
        HudMarker* marker = nullptr;
        Place place;
        bool label = false, pointer = false, pointerText = false;
        float distance = 0;  // world units from the camera's target, for the pointer's text
    };
    // Everything to draw for this camera and screen, in sign-up order.
    std::vector<Item> Layout(const engine::Camera& cam, float width, float height);

private:
    std::vector<engine::Ref<HudMarker>> markers;
};
