// The UI subsystem: lays out every UI tree, hands the pointer and keyboard to the widgets and
// draws the UI with Dear ImGui after the 3D renderer. Add it once:
// runtime.AddSubsystem<UiSystem>().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/ui/ScreenMapping.h"
#include "engine/ui/Selectable.h"

struct ImGuiContext;
struct ImDrawData;
struct ImDrawList;

namespace engine {

class Component;
class Graphic;
class RectTransform;
class Shadow;
class UiFlatShader;
class UiPainter;
class UiTextures;

// Each frame: layout and input after the input system has latched the frame; then, when a GL
// context is current (or a test asks for it), world-space panels, screen-space canvases and the
// immediate-mode pass, before the renderer presents.
class UiSystem : public Subsystem {
public:
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    int priority() const override { return SubsystemPriority::kUi; }
    void BeginFrame() override;  // layout, pointer, keyboard
    void Render() override;      // layout, widget frame work, drawing
    // After a scene load: the new scene's visible texts get their fonts baked (and uploaded)
    // now, behind the frame already on screen, instead of in its first frame.
    void EndFrame() override;
    void OnSceneUnloaded() override { sceneChanged_ = true; }
    bool profiledAsUi() const override { return true; }

    static UiSystem* Current();  // the current runtime's, or null

    // Builds draw lists without GL (never shown) so tests can see what is drawn.
    void setDrawHeadless(bool on) { drawHeadless_ = on; }
    bool graphicsReady() const { return glReady_; }
    // Frees the GL side while its context is still current (call before the window closes).
    void ShutdownGraphics();

    // What the last drawing pass drew, in order: graphics and widgets.
    const std::vector<const Component*>& drawnLastFrame() const { return drawn_; }
    bool WasDrawn(const Component* c) const;
    int trianglesLastFrame() const { return triangles_; }

    // The top-most element under a screen point (pixels from the bottom-left) that takes the
    // pointer, and the widget that handles it (null when none, or when it is not interactable).
    struct Hit {
        RectTransform* element = nullptr;
        Selectable* handler = nullptr;
    };
    Hit RaycastAt(Vector2 screen);
    bool IsPointerOverUi() const { return pointerOverUi_; }  // in this frame's BeginFrame
    Selectable* pressed() const { return pressed_.get(); }
    Selectable* selected() const { return selected_.get(); }
    void SetSelected(Selectable* s);  // deselects the previous one

    // Immediate-mode callbacks besides ImGuiDrawer components; called in adding order.
    int AddImGuiCallback(std::function<void()> fn);
    void RemoveImGuiCallback(int handle);

    void LayoutNow();  // lays out every UI tree
    ImGuiContext* context() const { return context_; }

private:
    struct Element {
        RectTransform* rt;
        Ref<RectTransform> alive;  // for use after callbacks that may destroy it
        ScreenMapping map;
        bool screen;  // on a screen-space canvas
    };
    void LayOutAndCollect();  // every tree laid out, the visible elements listed in draw order
    void FindOverlay();       // the open pop-up among the listed widgets, when none is known
    // What a layout depends on besides each element's fields, as of the last layout.
    struct LayoutStamp {
        std::uint64_t links = 0, hierarchy = 0, placement = 0, activation = 0;
        int width = 0, height = 0;
        float dpi = 0;
        const void* camera = nullptr;
        bool operator==(const LayoutStamp&) const = default;
    };
    static LayoutStamp CurrentStamp();
    bool LayoutStale() const;  // laying out now would differ from the last layout
    bool RunWidgetFrames();    // tint and OnUiFrame of listed widgets not yet done this frame
    void ProcessPointer();
    void ProcessKeyboard();
    void FeedImGui();
    bool EnsureGraphics();   // true when GL is current and the backends are ready
    void UploadFontPages();  // textures for the font cache's pages not yet on the GPU
    void RequestFonts();     // the sizes and blocks the listed elements' texts need
    bool RecordDrawData(const ImDrawData* data);  // true when it differs from the last frame's
    void Draw();
    void DrawLayer(ImDrawList* list, bool screen);
    static void PaintOutline(UiPainter& painter, Graphic& g,
                             const Shadow& s);  // when it has a width
    void RunImmediatePass();
    static void LayoutTree(RectTransform* rt);
    static bool TakesPointer(RectTransform* rt);
    static Selectable* HandlerOf(RectTransform* rt);  // null when it is not interactable

    ImGuiContext* context_ = nullptr;
    std::unique_ptr<UiTextures> textures_;
    std::unique_ptr<UiFlatShader> flat_;  // null when it did not build: the backend's program
    bool drawHeadless_ = false;
    bool sceneChanged_ = false;  // a scene was loaded since the last EndFrame
    bool glReady_ = false;
    bool sdlBackend_ = false;
    void* glContext_ = nullptr;  // the context the GL backend was made in
    int eventListener_ = 0;
    int glFrames_ = 0;
    float styleScale_ = 0;          // the screen density the ImGui style was scaled for
    bool frameWantsMouse_ = false;  // ImGui windows were under the pointer last frame
    bool frameWantsText_ = false;

    std::vector<Element> elements_;  // visible, in draw order: world space first
    LayoutStamp laidOut_;
    bool everLaidOut_ = false;
    std::vector<Ref<Selectable>> widgets_;  // this frame's widgets, for their frame work
    std::vector<const Component*> drawn_;
    std::vector<unsigned char> record_, lastRecord_;  // this frame's draw data, the last frame's
    int triangles_ = 0;
    Ref<Selectable> pressed_, hovered_, selected_, overlay_;
    bool overlayPress_ = false;
    bool swallowPress_ = false;  // this press closed a pop-up: no widget gets it
    Vector2 pressPosition_, lastPosition_;
    bool pointerOverUi_ = false;
    std::vector<std::pair<int, std::function<void()>>> callbacks_;
    int nextCallback_ = 1;
};

}  // namespace engine
