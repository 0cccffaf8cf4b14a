#include "engine/ui/UiTypes.h"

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
#include "engine/ui/TextureAsset.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiTypes() {
    RegisterTextAnchor();
    Sprite::Register();
    TextureAsset::Register();
    RectTransform::Register();
    Canvas::Register();
    Graphic::Register();
    Image::Register();
    Text::Register();
    Shadow::Register();
    Selectable::Register();
    Button::Register();
    Toggle::Register();
    Slider::Register();
    InputField::Register();
    Dropdown::Register();
}

}  // namespace engine
