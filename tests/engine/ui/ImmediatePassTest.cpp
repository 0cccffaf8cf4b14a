// The immediate-mode pass: ImGuiDrawer components and callbacks are called once a frame while
// active, and the label helper draws over everything with its style.
#include <gtest/gtest.h>

#include <imgui.h>

#include <string>

#include "UiTestKit.h"
#include "engine/ui/Gui.h"
#include "engine/ui/ImGuiDrawer.h"
#include "engine/ui/SpriteTexture.h"
#include "engine/ui/UiPainter.h"

namespace uitest {
namespace {

class Overlay : public Behaviour, public ImGuiDrawer {
public:
    void OnImGui() override {
        ++calls;
        GuiStyle style;
        style.fontSize = 30;
        style.backgroundColor = Color(1, 1, 1, 1);
        style.textColor = Color(1, 0, 0, 1);
        style.wordWrap = true;
        first = Gui::Label(text, style);
        second = Gui::Label("second line", style);
    }
    int calls = 0;
    std::string text = "Exception: boom";
    Rect first, second;
};

const ImDrawList* Foreground(UiSystem* ui) {
    ImGui::SetCurrentContext(ui->context());
    ImDrawData* dd = ImGui::GetDrawData();
    if (!dd || dd->CmdListsCount == 0) return nullptr;
    return dd->CmdLists[dd->CmdListsCount - 1];  // the foreground list comes last
}

TEST_F(UiTest, DrawersAreCalledOnlyWhileActiveAndEnabled) {
    auto* overlay = GameObject::Create("Overlay")->AddComponent<Overlay>();
    Frame(3);
    EXPECT_EQ(overlay->calls, 3);
    overlay->setEnabled(false);
    Frame();
    EXPECT_EQ(overlay->calls, 3);
    overlay->setEnabled(true);
    overlay->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(overlay->calls, 3);
    overlay->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(overlay->calls, 4);
    runtime.DestroyImmediate(overlay->gameObject());
    Frame();  // a destroyed drawer is gone from the pass
}

TEST_F(UiTest, LabelsStackFromTheTopLeftWithTheirBackground) {
    auto* overlay = GameObject::Create("Overlay")->AddComponent<Overlay>();
    Frame();
    EXPECT_EQ(overlay->first.x, 0);
    EXPECT_EQ(overlay->first.y, 0);
    EXPECT_EQ(overlay->first.width, 1080);  // wrapping labels span the screen
    EXPECT_NEAR(overlay->first.height, 30 + 2 * GuiStyle{}.padding, 0.01f);
    EXPECT_EQ(overlay->second.y, overlay->first.yMax());

    const ImDrawList* fg = Foreground(ui);
    ASSERT_NE(fg, nullptr);
    ASSERT_GT(fg->VtxBuffer.Size, 8);
    // First the white background of the first label, at the top-left corner.
    EXPECT_EQ(fg->VtxBuffer[0].col, IM_COL32(255, 255, 255, 255));
    EXPECT_EQ(fg->VtxBuffer[0].pos.x, 0);
    EXPECT_EQ(fg->VtxBuffer[0].pos.y, 0);
    // Then red text.
    EXPECT_EQ(fg->VtxBuffer[4].col, IM_COL32(255, 0, 0, 255));

    // A long message wraps onto more lines, so the label grows.
    overlay->text = std::string(300, 'x') + " " + std::string(200, 'y');
    Frame();
    EXPECT_GT(overlay->first.height, 2 * 30);
}

TEST_F(UiTest, TheContentOffsetMovesTheTextButNotTheBackground) {
    GuiStyle style;
    style.fontSize = 20;
    style.backgroundColor = Color(0, 0, 1, 1);
    Vector2 offset;
    ui->AddImGuiCallback([&] {
        style.contentOffset = offset;
        Gui::Label(Rect(100, 100, 200, 40), "marker", style);
    });
    Frame(2);  // a size first asked for inside a frame is baked for the next one
    const ImDrawList* fg = Foreground(ui);
    ASSERT_NE(fg, nullptr);
    float bgX = fg->VtxBuffer[0].pos.x, textX = fg->VtxBuffer[4].pos.x,
          textY = fg->VtxBuffer[4].pos.y;
    offset = {0, -64};  // lifted above the marker
    Frame();
    fg = Foreground(ui);
    EXPECT_EQ(fg->VtxBuffer[0].pos.x, bgX);
    EXPECT_EQ(fg->VtxBuffer[4].pos.x, textX);
    EXPECT_NEAR(fg->VtxBuffer[4].pos.y, textY - 64, 0.01f);
}

// One small texture refilled in place between frames: each frame draws its current texel, and
// a texture with nothing visible draws no background at all.
TEST_F(UiTest, ABackgroundTextureRefilledBetweenFramesShowsItsNewColour) {
    GuiStyle style;
    style.fontSize = 20;
    style.backgroundColor = Color(0, 0, 1, 1);  // the texture stands in for it
    style.background = SpriteTexture::Create(1, 1, Color(1, 1, 1, 1));
    ui->AddImGuiCallback([&] { Gui::Label(Rect(0, 0, 200, 40), "", style); });
    Frame(2);
    const ImDrawList* fg = Foreground(ui);
    ASSERT_NE(fg, nullptr);
    ASSERT_GT(fg->VtxBuffer.Size, 0);
    EXPECT_EQ(fg->VtxBuffer[0].col, IM_COL32(255, 255, 255, 255));

    style.background->SetPixel(0, 0, Color(1, 1, 1, 0.5f));
    style.background->Apply();
    Frame();
    fg = Foreground(ui);
    ASSERT_GT(fg->VtxBuffer.Size, 0);
    EXPECT_EQ(fg->VtxBuffer[0].col, UiPainter::PackColor(Color(1, 1, 1, 0.5f)));

    style.background->SetPixel(0, 0, Color(1, 1, 1, 0));
    Frame();
    fg = Foreground(ui);
    EXPECT_TRUE(fg == nullptr || fg->VtxBuffer.Size == 0);
}

TEST_F(UiTest, CallbacksRunInThePassUntilRemoved) {
    int calls = 0;
    bool inPass = false;
    int h = ui->AddImGuiCallback([&] {
        ++calls;
        inPass = Gui::inPass();
        ImGui::Begin("Debug");  // plain Dear ImGui works here
        ImGui::Text("fps %d", 60);
        ImGui::End();
    });
    Frame(2);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(inPass);
    EXPECT_FALSE(Gui::inPass());
    EXPECT_EQ(Gui::Label("outside the pass", GuiStyle{}).width, 0);
    ui->RemoveImGuiCallback(h);
    Frame();
    EXPECT_EQ(calls, 2);
}

TEST_F(UiTest, TheDefaultLabelSizeFollowsTheScreensDensity) {
    Screen::Set(1080, 1920, 2);
    float px = 0;
    ui->AddImGuiCallback([&] { px = Gui::defaultFontSize(); });
    Frame();
    EXPECT_FLOAT_EQ(px, 32);
}

}  // namespace
}  // namespace uitest
