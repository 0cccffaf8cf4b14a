// What is drawn and in which order: hierarchy order with children over parents, nothing
// under an inactive parent or from a disabled component, shadows under their text.
#include <gtest/gtest.h>

#include <cstdint>

#include <imgui.h>

#include "UiTestKit.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Shadow.h"

namespace uitest {
namespace {

// Builds small trees of UI elements, runs a frame and reads back what the UI system recorded for
// it: the graphics in drawing order and the number of triangles. These records describe the last
// frame, so each change to the tree needs another Frame before it can be checked. The last test
// goes further and looks at the vertices handed to ImGui.
TEST_F(UiTest, ParentsDrawBeforeChildrenAndSiblingsInOrder) {
    GameObject* canvas = MakeCanvas();
    GameObject* a = MakeElement("A", canvas, {0, 0}, {300, 300});
    GameObject* a1 = MakeElement("A1", a, {0, 0}, {100, 100});
    GameObject* b = MakeElement("B", canvas, {0, 0}, {300, 300});
    auto* ia = a->AddComponent<Image>();
    auto* ia1 = a1->AddComponent<Image>();
    auto* tb = b->AddComponent<Text>();
    tb->text = "B";
    Frame();
    const auto& d = ui->drawnLastFrame();
    // The canvas has no graphic of its own, so three entries are expected. A1 comes before B
    // although it lies deeper: a whole subtree is drawn before the next sibling.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0], ia);
    EXPECT_EQ(d[1], ia1);
    EXPECT_EQ(d[2], tb);
    EXPECT_GT(ui->trianglesLastFrame(), 2);

    b->transform()->SetAsFirstSibling();
    Frame();
    EXPECT_EQ(ui->drawnLastFrame().front(), tb);
}

TEST_F(UiTest, InactiveParentsHideChildrenAndDisabledGraphicsAreNotDrawn) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeElement("Panel", canvas, {0, 0}, {500, 500});
    GameObject* child = MakeElement("Child", panel, {0, 0}, {100, 100});
    auto* panelImage = panel->AddComponent<Image>();
    auto* childImage = child->AddComponent<Image>();
    auto* childText = MakeElement("Caption", child, {0, 0}, {100, 40})->AddComponent<Text>();
    childText->text = "hidden";
    Frame();
    EXPECT_EQ(ui->drawnLastFrame().size(), 3u);

    // Switching off the object hides its own image and everything below it, two levels down;
    // disabling a component further on affects that graphic alone.
    panel->SetActive(false);
    Frame();
    EXPECT_TRUE(ui->drawnLastFrame().empty());

    panel->SetActive(true);
    childImage->setEnabled(false);
    Frame();
    EXPECT_TRUE(ui->WasDrawn(panelImage));
    EXPECT_FALSE(ui->WasDrawn(childImage));
    EXPECT_TRUE(ui->WasDrawn(childText));  // a disabled graphic does not hide its children

    canvas->SetActive(false);
    Frame();
    EXPECT_TRUE(ui->drawnLastFrame().empty());
}

TEST_F(UiTest, WithoutGlNothingIsDrawnUnlessAsked) {
    GameObject* canvas = MakeCanvas();
    MakeElement("A", canvas, {0, 0}, {100, 100})->AddComponent<Image>();
    ui->setDrawHeadless(false);
    Frame();
    EXPECT_TRUE(ui->drawnLastFrame().empty());
    EXPECT_FALSE(ui->graphicsReady());
}

TEST_F(UiTest, AShadowIsDrawnUnderItsTextInItsColour) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeElement("Label", canvas, {0, 0}, {600, 100});
    auto* text = go->AddComponent<Text>();
    text->text = "Shadowed";
    text->color = Color(1, 1, 1, 1);
    Frame();
    // The count without the shadow is the baseline, so the test does not depend on how many glyphs
    // the font needs.
    int plain = ui->trianglesLastFrame();
    auto* shadow = go->AddComponent<Shadow>();
    shadow->effectColor = Color(0, 0, 0, 0.5f);
    // The UI's y axis points up and ImGui's points down, so -4 here becomes +4 in the vertex
    // positions below.
    shadow->effectDistance = {4, -4};
    Frame();
    EXPECT_EQ(ui->trianglesLastFrame(), 2 * plain);  // the text twice

    // The first copy in the screen layer's draw list is the shadow: black at half alpha.
    ImGui::SetCurrentContext(ui->context());
    // GetDrawData reads the current context, which is why the UI's own is selected first.
    ImDrawData* dd = ImGui::GetDrawData();
    ASSERT_NE(dd, nullptr);
    const ImDrawList* screenList = nullptr;
    // Keeps the last list that has vertices; skipping empty ones also makes the first and last
    // vertex reads below valid.
    for (int i = 0; i < dd->CmdListsCount; ++i)
        if (dd->CmdLists[i]->VtxBuffer.Size > 0) screenList = dd->CmdLists[i];
    ASSERT_NE(screenList, nullptr);
    ImU32 first = screenList->VtxBuffer[0].col, last = screenList->VtxBuffer.back().col;
    // Half alpha is 0.5 * 255 = 127.5, rounded to 128.
    EXPECT_EQ(first, IM_COL32(0, 0, 0, 128));
    EXPECT_EQ(last, IM_COL32(255, 255, 255, 255));
    // Offset by the effect distance: 4 right and 4 down on screen.
    const ImDrawVert& s0 = screenList->VtxBuffer[0];
    // Both copies have the same number of vertices, so the one at the halfway index is the text's
    // counterpart of the shadow's first: with 64 vertices, 32 matches 0.
    const ImDrawVert& t0 = screenList->VtxBuffer[screenList->VtxBuffer.Size / 2];
    EXPECT_NEAR(s0.pos.x - t0.pos.x, 4, 0.01f);
    EXPECT_NEAR(s0.pos.y - t0.pos.y, 4, 0.01f);
}

// Fonts baked at different times live in different atlases: each text must be drawn with its
// own font's texture, and shapes with the texture whose white texel they use.
TEST_F(UiTest, EachTextSamplesItsOwnFontsAtlasAndShapesTheWhiteTexelsAtlas) {
    FontCache& fonts = FontCache::Shared();
    ImFont* early = fonts.Get(FontCache::kHouseFace, true, 37);  // baked now, before the frame
    GameObject* canvas = MakeCanvas();
    auto text = [&](const char* name, float y, float size, Color c) {
        auto* t = MakeElement(name, canvas, {0, y}, {800, 120})->AddComponent<Text>();
        t->text = name;
        t->fontSize = size;
        t->color = c;
    };
    MakeElement("Panel", canvas, {0, -400}, {300, 300})->AddComponent<Image>()->color =
        Color(0, 0, 1, 1);
    text("Early", 0, 37, Color(1, 0, 0, 1));
    text("Late", 200, 39, Color(0, 1, 0, 1));  // baked in the frame's own bake
    Frame();
    ImFont* late = fonts.Get(FontCache::kHouseFace, true, 39);
    ASSERT_NE(early->ContainerAtlas, late->ContainerAtlas);

    // Stand-in texture names, as if uploaded (headless draws never touch them).
    fonts.atlas()->SetTexID(ImTextureID(std::intptr_t(1)));
    for (const FontCache::Page& p : fonts.pages())
        p.atlas->SetTexID(ImTextureID(std::intptr_t(100 + p.id)));
    Frame();
    ImGui::SetCurrentContext(ui->context());
    const ImTextureID shapes = ImGui::GetFont()->ContainerAtlas->TexID;
    ImDrawData* dd = ImGui::GetDrawData();
    ASSERT_NE(dd, nullptr);
    int red = 0, green = 0, blue = 0;
    for (int l = 0; l < dd->CmdListsCount; ++l) {
        const ImDrawList* list = dd->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer)
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                const ImDrawVert& v =
                    list->VtxBuffer[int(cmd.VtxOffset + list->IdxBuffer[int(cmd.IdxOffset + i)])];
                if (v.col == IM_COL32(255, 0, 0, 255)) {
                    ++red;
                    EXPECT_EQ(cmd.TextureId, early->ContainerAtlas->TexID);
                } else if (v.col == IM_COL32(0, 255, 0, 255)) {
                    ++green;
                    EXPECT_EQ(cmd.TextureId, late->ContainerAtlas->TexID);
                } else if (v.col == IM_COL32(0, 0, 255, 255)) {
                    ++blue;
                    EXPECT_EQ(cmd.TextureId, shapes);
                }
            }
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
    EXPECT_GT(blue, 0);
    fonts.atlas()->SetTexID(nullptr);
    for (const FontCache::Page& p : fonts.pages()) p.atlas->SetTexID(nullptr);
}

}  // namespace
}  // namespace uitest
