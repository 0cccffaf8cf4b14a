#include "engine/ui/Sprite.h"

#include <map>

#include "engine/core/Assets.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites = [] {
        std::map<std::string, std::shared_ptr<Sprite>, std::less<>> m;
        for (auto s : {Sprite::Create("Square"),
                       Sprite::Create("Rounded", SpriteShape::RoundedRectangle, 24),
                       Sprite::Create("Circle", SpriteShape::Ellipse)})
            m[s->name] = s;
        return m;
    }();
    return sprites;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::string name, SpriteShape shape, float cornerRadius,
                                       Color color) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->shape = shape;
    s->cornerRadius = cornerRadius;
    s->color = color;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<SpriteTexture> texture, Rect rect,
                                            Vector2 pivot) {
    auto s = std::make_shared<Sprite>();
    if (texture && rect.width <= 0 && rect.height <= 0)
        rect = Rect(0, 0, float(texture->width()), float(texture->height()));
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

namespace {

// A sprite file either names a sprite that code registered or describes one of its own. A
// named sprite is shared with code, so an Image loaded from content and one set up in code
// with Sprite::Find draw the same thing.
std::shared_ptr<Sprite> LoadSprite(const nlohmann::json& doc, AssetReader& reader) {
    nlohmann::json body = doc;
    body.erase("type");
    if (body.contains("name")) {
        if (body.size() != 1) {
            for (auto it = body.begin(); it != body.end(); ++it)
                if (it.key() != "name") {
                    reader.Fail(
                        it.key(),
                        "a sprite file names a registered sprite or describes one, not both",
                        ContentError::Kind::Malformed);
                    return nullptr;
                }
        }
        if (!body["name"].is_string()) {
            reader.Fail("name", "expected a sprite name, got " + body["name"].dump());
            return nullptr;
        }
        std::string name = body["name"].get<std::string>();
        auto sprite = Sprite::Find(name);
        if (!sprite)
            reader.Fail("name",
                        "no sprite named '" + name + "' (built in: Square, Rounded, Circle)");
        return sprite;
    }
    auto sprite = std::make_shared<Sprite>();
    if (!reader.Read(body, *sprite, "")) return nullptr;
    const std::string& p = reader.path();
    sprite->name = p.substr(p.find_last_of('/') + 1);  // named after its file, like a material
    return sprite;
}

}  // namespace

// The fields a sprite file of its own may give (texture pixels are made in code only).
void Sprite::Register() {
    TypeRegistry::RegisterEnum<SpriteShape>("SpriteShape",
                                            {{"Rectangle", SpriteShape::Rectangle},
                                             {"RoundedRectangle", SpriteShape::RoundedRectangle},
                                             {"Ellipse", SpriteShape::Ellipse}});
    const TypeInfo& type = TypeRegistry::Register<Sprite>("Sprite")
                               .Field("shape", &Sprite::shape)
                               .Field("cornerRadius", &Sprite::cornerRadius)
                               .Field("color", &Sprite::color)
                               .Field("pivot", &Sprite::pivot)
                               .Field("border", &Sprite::border)
                               .info();
    Assets::RegisterType<Sprite>(type.name(),
                                 LoadSprite);  // a sprite file is {"type": "Sprite", ...}
}

}  // namespace engine
