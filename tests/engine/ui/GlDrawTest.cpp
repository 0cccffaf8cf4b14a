// The UI drawn for real into an offscreen OpenGL ES 3 context (SDL's offscreen driver):
// screen-space images and text, a world-space panel, a sprite texture and the immediate-mode
// label, read back as pixels. Skipped where no GL ES 3 context can be had.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFlatShader.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

struct Rgba {
    int r, g, b, a;
};

class GlDraw : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions o;
        o.width = 270;
        o.height = 480;
        o.offscreen = true;
        o.pace = false;
        o.vsync = false;
        std::string error;
        window = Window::Open(o, &error);
        if (!window) GTEST_SKIP() << "no OpenGL ES 3 offscreen context here: " << error;
        runtime = std::make_unique<Runtime>();
        runtime->AddSubsystem<InputSystem>();
        ui = &runtime->AddSubsystem<UiSystem>();
    }
    void TearDown() override {
        runtime.reset();  // the UI lets go of GL while the context is still there
        window.reset();
        Screen::Set(540, 960);
    }
    void Frame() {
        glViewport(0, 0, Screen::width(), Screen::height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        runtime->RunFrame(1.0f / 60);
    }
    static std::vector<unsigned char> Pixels() {
        std::vector<unsigned char> p(size_t(Screen::width()) * size_t(Screen::height()) * 4);
        glReadPixels(0, 0, Screen::width(), Screen::height(), GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    static Rgba Pixel(int x, int y) {
        std::array<unsigned char, 4> p{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return {p[0], p[1], p[2], p[3]};
    }
    GameObject* Element(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Runtime> runtime;
    UiSystem* ui = nullptr;
};

TEST_F(GlDraw, ScreenSpaceImagesAndTextReachTheFramebuffer) {
    ASSERT_EQ(Screen::width(), 270);
    GameObject* canvas = Element("Canvas", nullptr, {}, {});
    canvas->AddComponent<Canvas>();  // 1080x1920 reference: a quarter scale here
    auto* red = Element("Red", canvas, {-200, 400}, {400, 400})->AddComponent<Image>();
    red->color = Color(1, 0, 0, 1);
    auto* bar = Element("Bar", canvas, {0, -400}, {800, 200})->AddComponent<Image>();
    bar->color = Color(0, 1, 0, 1);
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.5f;
    auto* label = Element("Label", canvas, {200, 400}, {400, 200})->AddComponent<Text>();
    label->text = "WWW";
    label->fontSize = 120;
    label->color = Color(1, 1, 1, 1);
    Frame();  // the label's size is baked before the frame that first shows it
    EXPECT_TRUE(ui->graphicsReady());

    Rgba r = Pixel(135 - 50, 240 + 100);  // centre of the red square
    EXPECT_GT(r.r, 240);
    EXPECT_LT(r.g, 10);
    Rgba fillLeft = Pixel(135 - 60, 240 - 100), fillRight = Pixel(135 + 60, 240 - 100);
    EXPECT_GT(fillLeft.g, 240);  // the bar's left half is filled
    EXPECT_LT(fillRight.g, 10);  // its right half is not
    // Some of the label's pixels are white: the glyphs were drawn with the font texture.
    int white = 0;
    for (int x = 135; x < 235; ++x)
        for (int y = 315; y < 365; ++y)
            if (Pixel(x, y).r > 200 && Pixel(x, y).b > 200) ++white;
    EXPECT_GT(white, 100);
    EXPECT_EQ(Pixel(5, 5).r, 0);  // and the rest is untouched
}

TEST_F(GlDraw, WorldPanelsSpriteTexturesAndTheImmediatePass) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* panel = Element("Panel", nullptr, {}, {200, 100});
    panel->transform()->setPosition({0, 0, 10});
    panel->transform()->setLocalScale({0.01f, 0.01f, 0.01f});
    panel->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    panel->AddComponent<Image>()->color = Color(0, 0, 1, 1);

    // A two-texel gradient, black to white, stretched across a screen-space image.
    auto tex = SpriteTexture::Create(2, 1);
    tex->SetPixel(0, 0, Color(0, 0, 0, 1));
    tex->SetPixel(1, 0, Color(1, 1, 1, 1));
    tex->Apply();
    GameObject* canvas = Element("Canvas", nullptr, {}, {});
    canvas->AddComponent<Canvas>();
    auto* grad = Element("Gradient", canvas, {0, -700}, {1000, 100})->AddComponent<Image>();
    grad->sprite = Sprite::FromTexture(tex, Rect(0.5f, 0, 1, 1));

    GuiStyle style;
    style.backgroundColor = Color(1, 1, 0, 1);
    style.fontSize = 20;
    ui->AddImGuiCallback([&] { Gui::Label(Rect(0, 0, 60, 30), "log", style); });
    Frame();

    Rgba blue = Pixel(135, 240);
    EXPECT_GT(blue.b, 240);
    EXPECT_LT(blue.r, 10);
    Rgba left = Pixel(135 - 100, 65), mid = Pixel(135, 65), right = Pixel(135 + 100, 65);
    EXPECT_LT(left.r, mid.r);
    EXPECT_LT(mid.r, right.r);
    EXPECT_NEAR(mid.r, 128, 20);
    Rgba yellow = Pixel(50, 480 - 5);  // top-left corner: the label's background
    EXPECT_GT(yellow.r, 240);
    EXPECT_GT(yellow.g, 240);
    EXPECT_LT(yellow.b, 10);

    panel->transform()->setPosition({0, 0, -10});  // behind the camera
    Frame();
    EXPECT_LT(Pixel(135, 240).b, 10);
}

// Solid shapes take a program of their own; text and sprite textures drawn between them must
// still be sampled, and a translucent shape must blend as before.
TEST_F(GlDraw, SolidShapesBetweenTextAndTexturesKeepEachLook) {
    GameObject* canvas = Element("Canvas", nullptr, {}, {});
    canvas->AddComponent<Canvas>();
    auto* veil = Element("Veil", canvas, {-200, 400}, {400, 400})->AddComponent<Image>();
    veil->color = Color(1, 0, 0, 0.5f);
    auto* label = Element("Label", canvas, {200, 400}, {400, 200})->AddComponent<Text>();
    label->text = "O";
    label->fontSize = 120;
    label->color = Color(1, 1, 1, 1);
    Element("Block", canvas, {0, 0}, {200, 200})->AddComponent<Image>()->color = Color(0, 0, 1, 1);
    auto tex = SpriteTexture::Create(2, 1);
    tex->SetPixel(0, 0, Color(0, 0, 0, 1));
    tex->SetPixel(1, 0, Color(1, 1, 1, 1));
    tex->Apply();
    auto* grad = Element("Gradient", canvas, {0, -700}, {1000, 100})->AddComponent<Image>();
    grad->sprite = Sprite::FromTexture(tex, Rect(0.5f, 0, 1, 1));
    Element("Last", canvas, {0, -400}, {200, 200})->AddComponent<Image>()->color =
        Color(0, 1, 0, 1);
    Frame();
    Frame();

    EXPECT_NEAR(Pixel(135 - 50, 240 + 100).r, 128, 1);  // half red over black
    EXPECT_GT(Pixel(135, 240).b, 250);
    EXPECT_GT(Pixel(135, 240 - 100).g, 250);
    // The glyph is a ring, not the solid box of its quad: white across its strokes, dark inside.
    int white = 0;
    for (int x = 165; x < 205; ++x)
        if (Pixel(x, 340).r > 200) ++white;
    EXPECT_GT(white, 6);
    EXPECT_LT(Pixel(185, 340).r, 60);
    Rgba left = Pixel(135 - 100, 65), mid = Pixel(135, 65), right = Pixel(135 + 100, 65);
    EXPECT_LT(left.r, mid.r);
    EXPECT_LT(mid.r, right.r);
}

// A big opaque shape fills with blending off (its fringe still blends); a translucent one and
// a small opaque one keep blending on.
TEST_F(GlDraw, OpaqueShapesFillWithBlendingOff) {
    GameObject* canvas = Element("Canvas", nullptr, {}, {});
    canvas->AddComponent<Canvas>();
    auto* block = Element("Block", canvas, {0, 300}, {600, 400})->AddComponent<Image>();
    block->color = Color(0, 0, 1, 1);
    auto* veil = Element("Veil", canvas, {0, -300}, {600, 400})->AddComponent<Image>();
    veil->color = Color(1, 0, 0, 0.5f);
    auto* dot = Element("Dot", canvas, {300, 0}, {40, 40})->AddComponent<Image>();
    dot->color = Color(0, 1, 0, 1);
    Frame();
    Frame();

    ImGui::SetCurrentContext(ui->context());
    ImDrawData* dd = ImGui::GetDrawData();
    ASSERT_NE(dd, nullptr);
    // The state each colour's triangles were drawn in.
    std::vector<UiFlatShader::Switch> blue, red, green;
    for (int l = 0; l < dd->CmdListsCount; ++l) {
        const ImDrawList* list = dd->CmdLists[l];
        auto state = UiFlatShader::Switch::Backend;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                state = UiFlatShader::SwitchOf(cmd);
                continue;
            }
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                ImU32 col =
                    list->VtxBuffer[int(cmd.VtxOffset + list->IdxBuffer[int(cmd.IdxOffset + i)])]
                        .col;
                if ((col & 0x00FFFFFF) == 0xFF0000) blue.push_back(state);
                if ((col & 0x00FFFFFF) == 0x0000FF) red.push_back(state);
                if ((col & 0x00FFFFFF) == 0x00FF00) green.push_back(state);
            }
        }
    }
    auto count = [](const std::vector<UiFlatShader::Switch>& v, UiFlatShader::Switch s) {
        return std::count(v.begin(), v.end(), s);
    };
    EXPECT_EQ(count(blue, UiFlatShader::Switch::Opaque), 2 * 3);       // the rectangle's inside
    EXPECT_EQ(count(blue, UiFlatShader::Switch::Blended), 4 * 2 * 3);  // its fringe
    EXPECT_EQ(count(red, UiFlatShader::Switch::Opaque), 0);
    EXPECT_EQ(count(green, UiFlatShader::Switch::Opaque), 0);
    EXPECT_GT(count(red, UiFlatShader::Switch::Blended), 0);
    EXPECT_GT(count(green, UiFlatShader::Switch::Blended), 0);
    // And what reaches the screen is what blending would have made.
    EXPECT_GT(Pixel(135, 240 + 75).b, 250);
    EXPECT_NEAR(Pixel(135, 240 - 75).r, 128, 1);
    EXPECT_LT(Pixel(135, 240 - 75).b, 2);  // nothing of the opaque state leaked into the veil
}

// A shape over its own shadow, drawn in one go, looks as the shadow drawn in full and the shape
// over it: opaque and translucent, straight down and aslant, rounded corners and an ellipse,
// over a background that changes from pixel to pixel.
TEST_F(GlDraw, AShadowDrawnWithItsShapeLooksLikeTheTwoLayers) {
    auto tex = SpriteTexture::Create(4, 4);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            tex->SetPixel(x, y, Color(0.2f + 0.2f * float(x), 0.9f - 0.2f * float(y), 0.5f, 1));
    tex->Apply();
    auto rounded = Sprite::Create("test-rounded", SpriteShape::RoundedRectangle, 40);
    auto ellipse = Sprite::Create("test-ellipse", SpriteShape::Ellipse);
    struct Item {
        Vector2 at, size;
        std::shared_ptr<Sprite> sprite;
        Color color, shadow;
        Vector2 offset;
    };
    const Item items[] = {
        {{-250, 550},
         {420, 260},
         rounded,
         Color(1, 1, 1, 0.96f),
         Color(0.05f, 0.2f, 0.3f, 0.25f),
         {0, -10}},
        {{250, 550},
         {420, 260},
         rounded,
         Color(0.9f, 0.5f, 0.1f, 1),
         Color(0.7f, 0.35f, 0, 1),
         {0, -12}},
        {{-250, 0},
         {420, 260},
         nullptr,
         Color(0.3f, 0.8f, 0.4f, 0.7f),
         Color(0, 0, 0, 0.5f),
         {14, -9}},
        {{250, 0},
         {360, 300},
         ellipse,
         Color(1, 1, 1, 0.97f),
         Color(0.04f, 0.16f, 0.23f, 0.35f),
         {-7, -8}},
        {{0, -550}, {500, 200}, rounded, Color(0.2f, 0.4f, 1, 0.5f), Color(0, 0, 0, 0.6f), {0, 0}},
    };
    auto scene = [&](bool layers) {
        GameObject* canvas = Element("Canvas", nullptr, {}, {});
        canvas->AddComponent<Canvas>();
        Element("Back", canvas, {}, {1080, 1920})->AddComponent<Image>()->sprite =
            Sprite::FromTexture(tex);
        for (const Item& it : items) {
            if (layers) {
                // The shadow as an image of its own, under the shape.
                auto* under =
                    Element("Under", canvas, it.at + it.offset, it.size)->AddComponent<Image>();
                under->sprite = it.sprite;
                under->color =
                    Color(it.shadow.r, it.shadow.g, it.shadow.b, it.shadow.a * it.color.a);
            }
            GameObject* go = Element("Shape", canvas, it.at, it.size);
            auto* image = go->AddComponent<Image>();
            image->sprite = it.sprite;
            image->color = it.color;
            if (!layers) {
                auto* s = go->AddComponent<Shadow>();
                s->effectColor = it.shadow;
                s->effectDistance = it.offset;
            }
        }
        return canvas;
    };
    GameObject* together = scene(false);
    Frame();
    Frame();
    const auto one = Pixels();
    together->SetActive(false);
    scene(true);
    Frame();
    Frame();
    const auto two = Pixels();
    ASSERT_EQ(one.size(), two.size());
    int worst = 0, differ = 0;
    for (size_t i = 0; i < one.size(); ++i) {
        int d = std::abs(int(one[i]) - int(two[i]));
        worst = std::max(worst, d);
        differ += d > 0;
    }
    EXPECT_LE(worst, 1) << differ << " channel values differ";
}

}  // namespace
