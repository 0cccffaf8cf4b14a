#include "game/presentation/HudMarkerOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiPainter.h"
#include "game/base/A.h"
#include "game/base/BoardSettings.h"
#include "game/base/Character.h"
#include "game/base/PlayVariables.h"
#include "game/base/Player.h"
#include "game/presentation/HudMarker.h"

engine::GuiStyle HudMarkerOverlay::DefaultStyle() {
    engine::GuiStyle s;
    s.fontSize = 32;
    s.alignment = engine::TextAnchor::MiddleCenter;
    s.padding = 0;
    return s;
}

void HudMarkerOverlay::Add(HudMarker* marker) {
    std::erase_if(markers, [](const engine::Ref<HudMarker>& m) { return !m; });
    for (const auto& m : markers)
        if (m.get() == marker) return;
    markers.emplace_back(marker);
}

HudMarkerOverlay::Shows HudMarkerOverlay::Rules(FollowType followType, bool live, int kills,
                                                int showFollowLive, int characters) {
    Shows s;
    if (followType == FollowType::None || !live) return s;
    s.label = followType == FollowType::Hud || followType == FollowType::HudPointer ||
              followType == FollowType::HudPointerOff;
    s.pointer = kills + showFollowLive >= characters && followType != FollowType::Follow &&
                followType != FollowType::Hud;
    s.pointerText = s.pointer && followType != FollowType::HudPointerOff &&
                    followType != FollowType::FollowPointerOff;
    return s;
}

HudMarkerOverlay::Place HudMarkerOverlay::Locate(const engine::Camera& cam, Vector3 world,
                                                 float width, float height, float margin) {
    Vector3 p = cam.WorldToScreenPoint(world);
    Vector2 screen(p.x, height - p.y);  // top-left origin, as the pass draws
    Place out;
    if (p.z > 0 && screen.x >= 0 && screen.x <= width && screen.y >= 0 && screen.y <= height) {
        out.onScreen = true;
        out.pos = screen;
        out.dir = Vector2(0, 1);
        return out;
    }
    Vector2 centre(width / 2, height / 2);
    Vector2 d = screen - centre;
    // Behind the camera the projection comes out mirrored through the centre.
    if (p.z <= 0) d = Vector2(-d.x, -d.y);
    if (d.magnitude() < 1e-4f)
        d = Vector2(0, 1);  // straight behind: point down, towards the near side
    d = d.normalized();
    float hw = std::max(width / 2 - margin, 0.0f), hh = std::max(height / 2 - margin, 0.0f);
    float t = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : INFINITY,
                       std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : INFINITY);
    out.pos = centre + d * t;
    out.dir = d;
    return out;
}

std::vector<HudMarkerOverlay::Item> HudMarkerOverlay::Layout(const engine::Camera& cam, float width,
                                                             float height) {
    std::vector<Item> items;
    const FollowType followType = A::FollowType();
    if (followType == FollowType::None) return items;
    const int characters = int(A::Characters().size());
    const int showFollowLive = A::Board()->showFollowLive;
    const Player* player = A::Player();
    for (const engine::Ref<HudMarker>& ref : markers) {
        HudMarker* m = ref.get();
        if (!m || !m->isActiveAndEnabled()) continue;
        Item item;
        item.marker = m;
        if (const Character* c = m->character.get()) {
            Shows s =
                Rules(followType, c->data.isLive, PlayVariables::Kills, showFollowLive, characters);
            item.label = s.label;
            item.pointer = s.pointer;
            item.pointerText = s.pointerText;
        } else {
            item.label = item.pointer = item.pointerText = true;
        }
        item.place = Locate(cam, m->MarkedPoint(), width, height, m->pointerSize);
        // A cleared name (game over) leaves nothing on screen; an arrow needs a size.
        if (item.place.onScreen ? (!item.label || m->text.empty())
                                : (!item.pointer || m->pointerSize <= 0))
            continue;
        Vector3 from = player ? player->tf()->position() : cam.transform()->position();
        item.distance = Vector3::Distance(from, m->MarkedPoint());
        items.push_back(item);
    }
    return items;
}

void HudMarkerOverlay::OnImGui() {
    engine::Camera* cam = A::Cam();
    if (!cam) return;
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    for (const Item& it : Layout(*cam, w, h)) {
        const HudMarker& m = *it.marker;
        engine::GuiStyle s = style;
        s.textColor = m.color;
        const float size = m.pointerSize;
        const Vector2 p = it.place.pos;
        if (it.place.onScreen) {
            // A small drop under the name, which the style's offset lifts above it.
            float r = std::max(size * 0.18f, 4.0f);
            dl->AddTriangleFilled({p.x - r, p.y - r}, {p.x + r, p.y - r}, {p.x, p.y + r * 0.6f},
                                  engine::UiPainter::PackColor(m.color));
            engine::Gui::Label(engine::Rect(p.x - w / 2, p.y - size / 2, w, size), m.text, s);
            continue;
        }
        // The arrow: its tip on the edge, aimed outwards at the character.
        const Vector2 d = it.place.dir, n(-d.y, d.x);
        const Vector2 tip = p, back = p - d * (size * 0.8f);
        const Vector2 a = back + n * (size * 0.4f), b = back - n * (size * 0.4f);
        dl->AddTriangleFilled({tip.x, tip.y}, {a.x, a.y}, {b.x, b.y},
                              engine::UiPainter::PackColor(m.color));
        if (!it.pointerText) continue;
        std::string label = m.text + "  " + std::to_string(int(std::lround(it.distance))) + "m";
        engine::GuiStyle ps = s;
        ps.contentOffset = Vector2();
        ps.fontSize = std::max(s.fontSize * 0.7f, 10.0f);
        const Vector2 c = p - d * (size * 1.6f);  // beside the arrow, on the screen's side
        engine::Gui::Label(engine::Rect(c.x - w / 4, c.y - ps.fontSize / 2, w / 2, ps.fontSize),
                           label, ps);
    }
}

void HudMarkerOverlay::Register() {
    engine::TypeRegistry::Register<HudMarkerOverlay>("HudMarkerOverlay");
}
