// Lines both sides of a straight road along +z with copies of the building templates of the
// asset folder "Shop", picked at random and set side by side until each row is 100 long. The
// left row faces the road as the templates stand; the right row is turned round to face it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class GameObject;
}

class ForwardHouseSpawner : public MB {
public:
    static void Register();  // its fields, for content

    float roadWidth = 30;  // between the two rows
    float leftLen = 0;     // road already lined on each side
    float rightLen = 0;
    float startZ = 0;                                        // where the rows begin
    std::vector<engine::Ref<engine::GameObject>> buildings;  // the templates, loaded on creation

    static constexpr std::string_view kBuildingsFolder = "Shop";
    static constexpr float kRowLength = 100;
    // Shallower templates are refused: a row of them would take millions of copies.
    static constexpr float kMinDepth = 0.01f;

    void Awake() override;
    void Start() override;

    // A template's footprint: its box collider's size times its world scale; zero without one.
    static Vector3 Size(const engine::GameObject& building);

private:
    void Line(float& len, float side);  // side -1: left, +1: right
};
