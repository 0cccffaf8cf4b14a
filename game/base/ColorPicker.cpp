#include "game/base/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "toolkit/M.h"

namespace {

// The hue strip's colours, bottom to top; the strip ends on red again.
const Color kHues[6] = {{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1},
                        {0, 1, 1, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}};

}  // namespace

ColorPicker::Hsv ColorPicker::ToHsv(::Color c) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    Hsv o;
    if (d > 0) {
        if (mx == c.r)
            o.h = M::Rep((c.g - c.b) / d, 6.0f);
        else if (mx == c.g)
            o.h = (c.b - c.r) / d + 2;
        else
            o.h = (c.r - c.g) / d + 4;
    }
    o.s = mx > 0 ? d / mx : 0;
    o.v = mx;
    return o;
}

ColorPicker::Area ColorPicker::Find(const char* name) const {
    Area a;
    if (engine::Transform* t = transform()->Find(name)) {
        a.rect = t->gameObject()->GetComponent<engine::RectTransform>();
        a.image = t->gameObject()->GetComponent<engine::Image>();
        if (engine::Transform* k = t->Find("Knob"))
            a.knob = k->gameObject()->GetComponent<engine::RectTransform>();
    }
    return a;
}

void ColorPicker::Awake() {
    hue_ = Find("Hue");
    square_ = Find("SaturationValue");
    alpha_ = Find("Alpha");
    if (engine::Transform* r = transform()->Find("Result/Result"))
        result_ = r->gameObject()->GetComponent<engine::Image>();
    Setup(color);
}

void ColorPicker::SetColor(::Color c) { Setup(c); }

void ColorPicker::Setup(::Color c) {
    // Point-sampled texel centres at the sprites' edges, bilinear in between: the strip runs from
    // the first to the last texel centre, the square blends its four corners.
    hueTex_ = engine::SpriteTexture::Create(1, 7);
    for (int i = 0; i < 7; ++i) hueTex_->SetPixel(0, i, kHues[i % 6]);
    alphaTex_ = engine::SpriteTexture::Create(2, 1);
    alphaTex_->SetPixels({{1, 1, 1, 0}, {1, 1, 1, 1}});
    squareTex_ = engine::SpriteTexture::Create(2, 2);
    if (hue_.image)
        hue_.image->sprite =
            engine::Sprite::FromTexture(hueTex_, engine::Rect(0, 0.5f, 1, 6), {0, 0});
    if (alpha_.image)
        alpha_.image->sprite =
            engine::Sprite::FromTexture(alphaTex_, engine::Rect(0.5f, 0, 1, 1), {0, 0});
    if (square_.image)
        square_.image->sprite =
            engine::Sprite::FromTexture(squareTex_, engine::Rect(0.5f, 0.5f, 1, 1), {0, 0});

    Hsv hsv = ToHsv(c);
    h_ = hsv.h;
    s_ = hsv.s;
    v_ = hsv.v;
    a_ = c.a;
    ApplyHue();
    ApplySaturationValue();
    Vector2 sq = Size(square_);
    PlaceKnob(square_, {s_ * sq.x, v_ * sq.y}, true, true);
    PlaceKnob(hue_, {0, h_ / 6 * Size(hue_).y}, false, true);
    PlaceKnob(alpha_, {a_ * Size(alpha_).x, 0}, true, false);
    update = [this] { Idle(); };
}

void ColorPicker::ApplyHue() {
    int i = std::clamp(int(h_), 0, 5);
    pureHue_ = ::Color::LerpUnclamped(kHues[i], kHues[(i + 1) % 6], h_ - float(i));
    pureHue_.a = 1;
    squareTex_->SetPixels(
        {{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, pureHue_});  // bottom row first
    squareTex_->Apply();
}

void ColorPicker::ApplySaturationValue() {
    const ::Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
    ::Color c = black * ((1 - s_) * (1 - v_)) + black * (s_ * (1 - v_)) + white * ((1 - s_) * v_) +
                pureHue_ * (s_ * v_);
    c.a = a_;
    color = c;
    ShowResult();
}

void ColorPicker::ShowResult() {
    if (result_) result_->color = color;
}

Vector2 ColorPicker::Size(const Area& a) { return a.rect ? a.rect->size() : Vector2(); }

void ColorPicker::PlaceKnob(const Area& a, Vector2 at, bool x, bool y) {
    if (!a.knob) return;
    if (x) a.knob->anchoredPosition.x = at.x;
    if (y) a.knob->anchoredPosition.y = at.y;
}

bool ColorPicker::PointerIn(const Area& a, Vector2& local) {
    if (!a.rect) return false;
    Vector3 mp = MP();
    Vector2 p;
    if (!a.rect->ScreenPointToLocal({mp.x, mp.y}, p)) return false;
    engine::Rect r = a.rect->rect();
    local = {std::clamp(p.x - r.x, 0.0f, r.width), std::clamp(p.y - r.y, 0.0f, r.height)};
    return true;
}

void ColorPicker::Idle() {
    if (!IsDown()) return;
    Vector3 mp = MP();
    const Vector2 at{mp.x, mp.y};
    if (hue_.rect && hue_.rect->ContainsScreenPoint(at)) {
        update = [this] {
            Drag(hue_, [this](Vector2 p, Vector2 size) {
                h_ = size.y > 0 ? p.y / size.y * 6 : 0;
                ApplyHue();
                ApplySaturationValue();
                PlaceKnob(hue_, p, false, true);
            });
        };
    } else if (square_.rect && square_.rect->ContainsScreenPoint(at)) {
        update = [this] {
            Drag(square_, [this](Vector2 p, Vector2 size) {
                s_ = size.x > 0 ? p.x / size.x : 0;
                v_ = size.y > 0 ? p.y / size.y : 0;
                ApplySaturationValue();
                PlaceKnob(square_, p, true, true);
            });
        };
    } else if (alpha_.rect && alpha_.rect->ContainsScreenPoint(at)) {
        update = [this] {
            Drag(alpha_, [this](Vector2 p, Vector2 size) {
                a_ = size.x > 0 ? p.x / size.x : 0;
                color.a = a_;
                ShowResult();
                PlaceKnob(alpha_, p, true, false);
            });
        };
    }
}

void ColorPicker::Drag(const Area& a, const std::function<void(Vector2, Vector2)>& apply) {
    Vector2 p;
    if (PointerIn(a, p)) apply(p, Size(a));
    if (IsUp()) update = [this] { Idle(); };  // after this update
}

void ColorPicker::Update() {
    // A mode may replace itself while it runs: keep it alive until it returns.
    std::function<void()> mode = update;
    if (mode) mode();
}

void ColorPicker::Register() { engine::TypeRegistry::Register<ColorPicker>("ColorPicker"); }
