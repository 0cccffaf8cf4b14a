#include "engine/ui/UiTypes.h"

#include "engine/core/Assets.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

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
                    reader.Fail(it.key(), "a sprite file names a registered sprite or describes one, not both",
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
        if (!sprite) reader.Fail("name", "no sprite named '" + name + "' (built in: Square, Rounded, Circle)");
        return sprite;
    }
    auto sprite = std::make_shared<Sprite>();
    if (!reader.Read(body, *sprite, "")) return nullptr;
    const std::string& p = reader.path();
    sprite->name = p.substr(p.find_last_of('/') + 1);  // named after its file, like a material
    return sprite;
}

}  // namespace

void RegisterUiTypes() {
    // ---- enums and records ------------------------------------------------------------------
    TypeRegistry::RegisterEnum<RenderMode>(
        "RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay}, {"WorldSpace", RenderMode::WorldSpace}});
    TypeRegistry::RegisterEnum<ScaleMode>("ScaleMode", {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                                        {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
    TypeRegistry::RegisterEnum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    TypeRegistry::RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                          {"Vertical", FillMethod::Vertical},
                                                          {"Radial360", FillMethod::Radial360}});
    TypeRegistry::RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                          {"UpperCenter", TextAnchor::UpperCenter},
                                                          {"UpperRight", TextAnchor::UpperRight},
                                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                                          {"MiddleRight", TextAnchor::MiddleRight},
                                                          {"LowerLeft", TextAnchor::LowerLeft},
                                                          {"LowerCenter", TextAnchor::LowerCenter},
                                                          {"LowerRight", TextAnchor::LowerRight}});
    TypeRegistry::RegisterEnum<SpriteShape>("SpriteShape", {{"Rectangle", SpriteShape::Rectangle},
                                                            {"RoundedRectangle", SpriteShape::RoundedRectangle},
                                                            {"Ellipse", SpriteShape::Ellipse}});

    TypeRegistry::Register<ColorBlock>("ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);

    // The fields a sprite file of its own may give (texture pixels are made in code only).
    TypeRegistry::Register<Sprite>("Sprite")
        .Field("shape", &Sprite::shape)
        .Field("cornerRadius", &Sprite::cornerRadius)
        .Field("color", &Sprite::color)
        .Field("pivot", &Sprite::pivot)
        .Field("border", &Sprite::border);
    Assets::RegisterType<Sprite>("Sprite", LoadSprite);

    // ---- layout -----------------------------------------------------------------------------
    // The layout reads these every frame, so plain fields are enough.
    TypeRegistry::Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
    TypeRegistry::Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("uiScaleMode", &Canvas::uiScaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor);

    // ---- graphics ---------------------------------------------------------------------------
    TypeRegistry::Register<Graphic>("Graphic")  // abstract: configured through Image and Text
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    TypeRegistry::Register<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise);
    TypeRegistry::Register<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bold", &Text::bold)
        .Field("font", &Text::font);
    TypeRegistry::Register<Shadow>("Shadow")
        .Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance)
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);

    // ---- widgets ----------------------------------------------------------------------------
    // Events (onClick, onValueChanged, onEndEdit) are wired in code. Values that the widget
    // keeps in range are set through its own setter, after the fields that set the range.
    TypeRegistry::Register<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic);
    TypeRegistry::Register<Button>("Button").Base<Selectable>();
    TypeRegistry::Register<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("boxColor", &Toggle::boxColor)
        .Field("checkColor", &Toggle::checkColor);
    TypeRegistry::Register<Slider>("Slider")
        .Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property("value", [](const Slider& s) { return s.value; }, &Slider::SetValueWithoutNotify)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("backgroundColor", &Slider::backgroundColor)
        .Field("fillColor", &Slider::fillColor)
        .Field("handleColor", &Slider::handleColor);
    TypeRegistry::Register<InputField>("InputField")
        .Base<Selectable>()
        .Property("text", [](const InputField& f) { return f.text; }, &InputField::SetTextWithoutNotify)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("fontSize", &InputField::fontSize)
        .Field("bold", &InputField::bold)
        .Field("font", &InputField::font)
        .Field("alignment", &InputField::alignment)
        .Field("textColor", &InputField::textColor)
        .Field("placeholderColor", &InputField::placeholderColor)
        .Field("caretColor", &InputField::caretColor)
        .Field("padding", &InputField::padding);
    TypeRegistry::Register<Dropdown>("Dropdown")
        .Base<Selectable>()
        .Field("options", &Dropdown::options)
        .Field("captionText", &Dropdown::captionText)
        .Property("value", [](const Dropdown& d) { return d.value; }, &Dropdown::SetValueWithoutNotify)
        .Field("fontSize", &Dropdown::fontSize)
        .Field("textColor", &Dropdown::textColor)
        .Field("listColor", &Dropdown::listColor)
        .Field("itemHighlightColor", &Dropdown::itemHighlightColor)
        .Field("itemHeight", &Dropdown::itemHeight);
}

}  // namespace engine
