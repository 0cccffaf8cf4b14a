// What an Image shows: a shape (rectangle, rounded rectangle or ellipse) in a colour, optionally
// showing part of a small texture made in code (there are no art files).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/SpriteTexture.h"

namespace engine {

enum class SpriteShape { Rectangle, RoundedRectangle, Ellipse };

// Sprites are shared values; content refers to them by name through the registry.
class Sprite {
public:
    static void Register();  // its fields and its asset type, for content

    std::string name;
    SpriteShape shape = SpriteShape::Rectangle;
    float cornerRadius = 0;                  // canvas units, for RoundedRectangle
    Color color = Color::white();            // multiplied with the image's colour
    std::shared_ptr<SpriteTexture> texture;  // optional pixels
    Rect textureRect;  // the part of the texture shown, in texels; empty: all of it
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border;  // left, bottom, right, top (kept for helpers that need it)

    static std::shared_ptr<Sprite> Create(std::string name,
                                          SpriteShape shape = SpriteShape::Rectangle,
                                          float cornerRadius = 0, Color color = Color::white());
    // A sprite showing rect of the texture (all of it when rect is empty).
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<SpriteTexture> texture,
                                               Rect rect = {}, Vector2 pivot = {0.5f, 0.5f});

    // The named sprites. Built in: "Square", "Rounded", "Circle". Register replaces a sprite
    // of the same name.
    static void Register(std::shared_ptr<Sprite> sprite);
    static std::shared_ptr<Sprite> Find(std::string_view name);  // null when unknown
};

}  // namespace engine
