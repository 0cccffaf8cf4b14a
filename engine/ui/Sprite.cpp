#include "engine/ui/Sprite.h"

#include <map>

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites = [] {
        std::map<std::string, std::shared_ptr<Sprite>, std::less<>> m;
        for (auto s : {Sprite::Create("Square"), Sprite::Create("Rounded", SpriteShape::RoundedRectangle, 24),
                       Sprite::Create("Circle", SpriteShape::Ellipse)})
            m[s->name] = s;
        return m;
    }();
    return sprites;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::string name, SpriteShape shape, float cornerRadius, Color color) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->shape = shape;
    s->cornerRadius = cornerRadius;
    s->color = color;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<SpriteTexture> texture, Rect rect, Vector2 pivot) {
    auto s = std::make_shared<Sprite>();
    if (texture && rect.width <= 0 && rect.height <= 0) rect = Rect(0, 0, float(texture->width()), float(texture->height()));
    s->texture = std::move(texture);
    s->textureRect = rect;
    s->pivot = pivot;
    return s;
}

void Sprite::Register(std::shared_ptr<Sprite> sprite) {
    if (sprite) Registry()[sprite->name] = std::move(sprite);
}

std::shared_ptr<Sprite> Sprite::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

}  // namespace engine
