#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>  // the backends come from libimgui-dev (cmake/ImGuiBackends.cmake)
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/EventPump.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/ImGuiDrawer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFlatShader.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiTextures.h"

namespace engine {

namespace {

// The immediate pass's own font: 16 points, so it reads the same on any screen density.
float DefaultFontPx() { return 16.0f * std::max(Screen::dpiScale(), 0.5f); }

// Dear ImGui's own panels (the developer's) show labels and numbers; names typed in Greek or
// Cyrillic are drawn by the UI's own widgets.
constexpr std::uint32_t kPanelBlocks = FontCache::kBasic | FontCache::kLatin | FontCache::kSymbols;

bool InRunningScene(const Component* c) {
    const GameObject* go = c->gameObject();
    return go && go->scene() && go->scene()->running();
}

// Keeps one ImGui context current for a scope and puts the previous one back.
struct ContextScope {
    explicit ContextScope(ImGuiContext* c) : previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(c);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous); }
    ImGuiContext* previous;
};

}  // namespace

UiSystem::UiSystem() {
    ContextScope scope(nullptr);
    context_ = ImGui::CreateContext(FontCache::Shared().atlas());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    // Without the SDL backend (headless) the keyboard comes from Input, by our key codes.
    io.KeyMap[ImGuiKey_Tab] = int(KeyCode::Tab);
    io.KeyMap[ImGuiKey_LeftArrow] = int(KeyCode::LeftArrow);
    io.KeyMap[ImGuiKey_RightArrow] = int(KeyCode::RightArrow);
    io.KeyMap[ImGuiKey_UpArrow] = int(KeyCode::UpArrow);
    io.KeyMap[ImGuiKey_DownArrow] = int(KeyCode::DownArrow);
    io.KeyMap[ImGuiKey_Home] = int(KeyCode::Home);
    io.KeyMap[ImGuiKey_End] = int(KeyCode::End);
    io.KeyMap[ImGuiKey_Delete] = int(KeyCode::Delete);
    io.KeyMap[ImGuiKey_Backspace] = int(KeyCode::Backspace);
    io.KeyMap[ImGuiKey_Enter] = int(KeyCode::Return);
    io.KeyMap[ImGuiKey_KeyPadEnter] = int(KeyCode::KeypadEnter);
    io.KeyMap[ImGuiKey_Escape] = int(KeyCode::Escape);
}

UiSystem::~UiSystem() {
    ShutdownGraphics();
    if (pressed_) pressed_->pointerDown_ = false;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

UiSystem* UiSystem::Current() {
    return Runtime::HasCurrent() ? Runtime::Current().GetSubsystem<UiSystem>() : nullptr;
}

bool UiSystem::WasDrawn(const Component* c) const {
    return std::find(drawn_.begin(), drawn_.end(), c) != drawn_.end();
}

int UiSystem::AddImGuiCallback(std::function<void()> fn) {
    int h = nextCallback_++;
    callbacks_.emplace_back(h, std::move(fn));
    return h;
}

void UiSystem::RemoveImGuiCallback(int handle) {
    std::erase_if(callbacks_, [handle](const auto& p) { return p.first == handle; });
}

// ---- layout and hit-testing -------------------------------------------------------------

void UiSystem::LayoutTree(RectTransform* rt) {
    rt->ApplyLayout();
    for (Transform* c : rt->transform()->children())
        if (auto* child = c->gameObject()->GetComponent<RectTransform>()) LayoutTree(child);
}

void UiSystem::LayoutNow() {
    // Every tree, inactive parts too, so code that reads a hidden element's Transform sees
    // where it would be.
    std::vector<RectTransform*> roots;
    for (RectTransform* rt : RectTransform::all())
        if (InRunningScene(rt) && !rt->parentRect()) roots.push_back(rt);
    for (RectTransform* r : roots) LayoutTree(r);
}

void UiSystem::LayOutAndCollect() {
    struct Root {
        RectTransform* rt;
        bool screen;
        int sorting;
        float distance;
        std::uint64_t id;
    };
    std::vector<Root> roots;
    std::vector<RectTransform*> hidden;  // laid out, not drawn
    Camera* cam = Camera::main();
    for (RectTransform* rt : RectTransform::all()) {
        if (!InRunningScene(rt) || rt->parentRect()) continue;
        if (!rt->gameObject()->activeInHierarchy()) {
            hidden.push_back(rt);
            continue;
        }
        Canvas* c = rt->canvas();
        bool screen = c && c->renderMode == RenderMode::ScreenSpaceOverlay;
        float d = cam && !screen
                      ? Vector3::Distance(cam->transform()->position(), rt->transform()->position())
                      : 0;
        roots.push_back({rt, screen, c ? c->sortingOrder : 0, d, rt->instanceId()});
    }
    // World panels first, far to near; then screen canvases by sorting order.
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.screen != b.screen) return !a.screen;
        if (a.screen && a.sorting != b.sorting) return a.sorting < b.sorting;
        if (!a.screen && a.distance != b.distance) return a.distance > b.distance;
        return a.id < b.id;
    });
    elements_.clear();
    // One walk lays out and collects: a parent is placed before its children map themselves,
    // and hidden parts are laid out but not listed.
    auto visit = [this](auto& self, RectTransform* rt, bool screen, bool visible) -> void {
        rt->ApplyLayout();
        visible = visible && rt->gameObject()->activeInHierarchy();
        if (visible)
            elements_.push_back({rt, Ref<RectTransform>(rt), rt->ComputeMapping(), screen});
        for (Transform* c : rt->transform()->children())
            if (auto* child = c->gameObject()->GetComponent<RectTransform>())
                self(self, child, screen, visible);
    };
    for (const Root& r : roots) visit(visit, r.rt, r.screen, true);
    for (RectTransform* rt : hidden) LayoutTree(rt);
    laidOut_ = CurrentStamp();
    everLaidOut_ = true;
    FindOverlay();
}

void UiSystem::FindOverlay() {
    if (overlay_ && overlay_->hasOverlay()) return;
    overlay_ = nullptr;
    for (const Element& e : elements_) {
        if (!e.alive) continue;
        for (const auto& c : e.rt->gameObject()->components())
            if (Component* x = c.get(); ComponentIs<Selectable>(x)) {
                auto* s = ComponentAs<Selectable>(x);
                if (s->isActiveAndEnabled() && s->hasOverlay()) overlay_ = s;
            }
    }
}

UiSystem::LayoutStamp UiSystem::CurrentStamp() {
    return {RectTransform::linkVersion_,
            Transform::hierarchyVersion(),
            Transform::placementVersion(),
            GameObject::activationVersion(),
            Screen::width(),
            Screen::height(),
            Screen::dpiScale(),
            Camera::main()};
}

bool UiSystem::LayoutStale() const {
    if (!everLaidOut_ || !(CurrentStamp() == laidOut_)) return true;
    // Fields are plain members, so a change shows only by comparing with what was laid out.
    for (RectTransform* rt : RectTransform::all())
        if (InRunningScene(rt) && rt->FieldsChangedSinceLayout()) return true;
    return false;
}

bool UiSystem::TakesPointer(RectTransform* rt) {
    for (const auto& c : rt->gameObject()->components()) {
        Component* x = c.get();
        if (ComponentIs<Graphic>(x) && ComponentAs<Graphic>(x)->raycastTarget &&
            x->isActiveAndEnabled())
            return true;
        if (ComponentIs<Selectable>(x) && x->isActiveAndEnabled()) return true;
    }
    return false;
}

Selectable* UiSystem::HandlerOf(RectTransform* rt) {
    // The nearest widget at or above the element handles it: a press on a button's label is
    // a press on the button.
    for (Transform* t = rt->transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject()->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s->IsInteractable() ? s : nullptr;
    return nullptr;
}

UiSystem::Hit UiSystem::RaycastAt(Vector2 p) {
    for (size_t i = elements_.size(); i-- > 0;) {
        const Element& e = elements_[i];
        if (!e.map.valid() || !e.alive || !e.rt->gameObject()->activeInHierarchy() ||
            !TakesPointer(e.rt))
            continue;
        if (PointInQuad(p, e.map.Corners(e.rt->rect()))) return {e.rt, HandlerOf(e.rt)};
    }
    return {};
}

// ---- pointer and keyboard ---------------------------------------------------------------

void UiSystem::SetSelected(Selectable* s) {
    Selectable* old = selected_.get();
    if (old == s) return;
    Ref<Selectable> next(s);  // the old one's callbacks may destroy it
    selected_ = s;
    if (old) {
        old->selected_ = false;
        old->OnDeselect();
    }
    if (Selectable* n = next.get(); n && selected_.get() == n) {
        n->selected_ = true;
        n->OnSelect();
    }
}

void UiSystem::BeginFrame() {
    // Last frame's drawing layout serves the pointer unless something changed since: then
    // elements made or moved between frames (by tests, tools, the end of the last frame)
    // take the pointer where their fields put them.
    if (LayoutStale())
        LayOutAndCollect();
    else
        FindOverlay();
    ProcessPointer();
    ProcessKeyboard();
}

void UiSystem::ProcessPointer() {
    Vector3 mp = Input::mousePosition();
    Vector2 pos(mp.x, mp.y);
    bool down = Input::GetMouseButtonDown(0), held = Input::GetMouseButton(0),
         up = Input::GetMouseButtonUp(0);
    PointerEventData e{pos, pressPosition_, pos - lastPosition_};
    // Over an immediate-mode window the retained widgets do not see the pointer.
    Hit hit = frameWantsMouse_ ? Hit{} : RaycastAt(pos);
    pointerOverUi_ = hit.element != nullptr;

    if (hovered_.get() != hit.handler) {
        if (Selectable* h = hovered_.get()) h->pointerInside_ = false;
        hovered_ = hit.handler;
        if (hit.handler) hit.handler->pointerInside_ = true;
    }

    Selectable* ov = overlay_.get();
    auto overlayLocal = [](Selectable* s, Vector2 screen, Vector2& local) {
        RectTransform* rt = s->rectTransform();
        return rt && rt->ComputeMapping().Unmap(screen, local);
    };
    if (down) {
        pressPosition_ = e.pressPosition = pos;
        swallowPress_ = overlayPress_ = false;
        if (ov) {
            // An open pop-up takes the press: on one of its items, or to close.
            Vector2 local;
            if (overlayLocal(ov, pos, local) && ov->OverlayContains(local)) {
                overlayPress_ = true;
            } else {
                ov->CloseOverlay();
                overlay_ = nullptr;
            }
            swallowPress_ = true;
        }
        Ref<Selectable> target(swallowPress_ ? nullptr : hit.handler);  // callbacks may destroy it
        pressed_ = target;
        if (!swallowPress_) {
            Selectable* keep = target && target->keepsSelection() ? target.get() : nullptr;
            if (keep != selected_.get()) SetSelected(keep);
        }
        if (Selectable* t = target.get()) {
            t->pointerDown_ = true;
            t->OnPointerDown(e);
        }
    } else if (held) {
        if (Selectable* p = pressed_.get(); p && !(pos == lastPosition_)) p->OnDrag(e);
    }
    if (up) {
        if (overlayPress_) {
            overlayPress_ = false;
            Vector2 local;
            if ((ov = overlay_.get()) && overlayLocal(ov, pos, local) && ov->OverlayContains(local))
                ov->OnOverlayClick(local);
        }
        Ref<Selectable> p = pressed_;
        pressed_ = nullptr;
        swallowPress_ = false;
        if (p) {
            p->pointerDown_ = false;
            p->OnPointerUp(e);
            // A click: released over the widget it went down on.
            if (p && p.get() == hit.handler) p->OnPointerClick(e);
            if (p && p->hasOverlay()) overlay_ = p;
        }
    }
    lastPosition_ = pos;
}

void UiSystem::ProcessKeyboard() {
    Ref<Selectable> s = selected_;
    if (!s) return;
    if (!s->isActiveAndEnabled() || !s->staysSelected()) {
        SetSelected(nullptr);
        return;
    }
    if (!frameWantsText_) s->OnUpdateSelected();
    if (s && selected_ == s && !s->staysSelected()) SetSelected(nullptr);
}

// ---- drawing ----------------------------------------------------------------------------

bool UiSystem::RunWidgetFrames() {
    const std::int64_t frame = Time::frameCount();
    float dt = Time::unscaledDeltaTime();
    widgets_.clear();
    for (const Element& e : elements_)
        if (e.alive)
            for (Selectable* s : e.rt->gameObject()->GetComponents<Selectable>())
                if (s->uiFrame_ != frame) widgets_.emplace_back(s);
    bool any = false;
    for (const Ref<Selectable>& w : widgets_)
        if (Selectable* s = w.get();
            s && s->uiFrame_ != frame && InRunningScene(s) && s->isActiveAndEnabled()) {
            s->uiFrame_ = frame;
            s->UpdateTint(dt);
            s->OnUiFrame();
            any = true;
        }
    return any;
}

void UiSystem::Render() {
    // The widgets' frame work first (they may move or show their parts), on the widgets on
    // screen since the start of the frame; then one layout for drawing. A widget that came
    // into view during the frame has its turn after that, and only then is the layout redone.
    RunWidgetFrames();
    LayOutAndCollect();
    if (RunWidgetFrames()) LayOutAndCollect();
    bool gl = EnsureGraphics();
    if (!gl && !drawHeadless_) {
        drawn_.clear();
        triangles_ = 0;
        return;
    }
    Draw();
}

bool UiSystem::EnsureGraphics() {
    if (glReady_) {
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext() == glContext_) return true;
        ShutdownGraphics();  // the context changed: start again in the new one
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_GLContext gl = SDL_GL_GetCurrentContext();
    if (!gl) return false;
    ContextScope scope(context_);
    if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
        Log::Error("UI: the OpenGL ES 3 backend of Dear ImGui did not start; the UI is not drawn");
        drawHeadless_ = false;
        return false;
    }
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        sdlBackend_ = ImGui_ImplSDL2_InitForOpenGL(window, gl);
        if (sdlBackend_) {
            ImGuiContext* ctx = context_;
            eventListener_ = EventPump::AddListener([ctx](const SDL_Event& ev) {
                ContextScope s(ctx);
                ImGui_ImplSDL2_ProcessEvent(&ev);
            });
        }
    }
    textures_ = std::make_unique<UiTextures>();
    flat_ = std::make_unique<UiFlatShader>();
    if (std::string why; !flat_->Build(&why)) {
        Log::Warning("UI: the program for solid shapes did not build (" + why +
                     "); they are drawn with Dear ImGui's");
        flat_.reset();
    }
    glContext_ = gl;
    glReady_ = true;
    glFrames_ = 0;
    return true;
}

void UiSystem::ShutdownGraphics() {
    if (!glReady_) return;
    ContextScope scope(context_);
    if (eventListener_) EventPump::RemoveListener(eventListener_);
    eventListener_ = 0;
    SDL_GLContext current = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentContext() : nullptr;
    if (current == glContext_) {
        textures_->Clear();
        flat_.reset();
        ImGui_ImplOpenGL3_Shutdown();
    } else {
        // Our context is gone and took our GL objects with it. With none current the
        // backend's GL calls do nothing; with another one current they would free that
        // context's objects, so the backend's small book-keeping is left behind instead.
        textures_->Abandon();
        if (flat_) flat_->Abandon();
        flat_.reset();
        if (!current) {
            ImGui_ImplOpenGL3_Shutdown();
        } else {
            ImGui::GetIO().BackendRendererUserData = nullptr;
            ImGui::GetIO().BackendRendererName = nullptr;
        }
    }
    // Safe after SDL's video shut down too: it only compares cursor pointers with SDL's list.
    if (sdlBackend_) ImGui_ImplSDL2_Shutdown();
    FontCache::Shared().atlas()->SetTexID(nullptr);
    for (const FontCache::Page& p : FontCache::Shared().pages()) p.atlas->SetTexID(nullptr);
    textures_.reset();
    sdlBackend_ = false;
    glReady_ = false;
    glContext_ = nullptr;
}

void UiSystem::FeedImGui() {
    ImGuiIO& io = ImGui::GetIO();
    if (sdlBackend_) ImGui_ImplSDL2_NewFrame();
    float w = float(Screen::width()), h = float(Screen::height());
    // ImGui works in drawable pixels, like the rest of the UI, so text is baked at the size
    // it is shown and stays crisp on dense screens.
    io.DisplaySize = ImVec2(w, h);
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
    Vector3 mp = Input::mousePosition();
    io.MousePos = ImVec2(mp.x, h - mp.y);
    io.MouseDown[0] = Input::GetMouseButton(0) || Input::GetMouseButtonDown(0);
    if (!sdlBackend_) {
        for (int k = 0; k < kKeyCodeCount; ++k) io.KeysDown[k] = Input::GetKey(KeyCode(k));
        io.KeyShift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        io.KeyCtrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
        io.KeyAlt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
        if (!Input::inputString().empty()) io.AddInputCharactersUTF8(Input::inputString().c_str());
    }
}

void UiSystem::RequestFonts() {
    FontCache& fonts = FontCache::Shared();
    fonts.RequestCovering(FontCache::kHouseFace, true, DefaultFontPx(), kPanelBlocks);
    for (const Element& e : elements_) {
        if (!e.map.valid()) continue;
        float pps = e.map.PixelsPerUnit(e.rt->rect().center());
        for (const auto& c : e.rt->gameObject()->components()) {
            Component* x = c.get();
            if (ComponentIs<Text>(x)) {
                auto* t = ComponentAs<Text>(x);
                if (t->isActiveAndEnabled() && !t->text.empty())
                    fonts.Request(t->font, t->bold, t->fontSize * pps, t->text);
            } else if (ComponentIs<InputField>(x)) {
                auto* f = ComponentAs<InputField>(x);
                if (f->isActiveAndEnabled()) {
                    fonts.Request(f->font, f->bold, f->fontSize * pps, f->text);
                    fonts.Request(f->font, f->bold, f->fontSize * pps, f->placeholder);
                }
            } else if (ComponentIs<Dropdown>(x)) {
                auto* d = ComponentAs<Dropdown>(x);
                if (d->isActiveAndEnabled())
                    for (const std::string& option : d->options)
                        fonts.Request(Dropdown::kFace, false, d->fontSize * pps, option);
            }
        }
    }
}

void UiSystem::EndFrame() {
    if (!std::exchange(sceneChanged_, false) || (!glReady_ && !drawHeadless_)) return;
    ContextScope scope(context_);
    LayOutAndCollect();
    RequestFonts();
    if (FontCache::Shared().RebuildIfNeeded() && glReady_) UploadFontPages();
}

void UiSystem::Draw() {
    ContextScope scope(context_);
    FontCache& fonts = FontCache::Shared();
    float defaultPx = DefaultFontPx();
    // Bake every size the visible text needs before the frame locks the atlas.
    RequestFonts();
    fonts.RebuildIfNeeded();
    ImFontAtlas* atlas = fonts.atlas();
    if (!atlas->IsBuilt()) atlas->Build();
    ImGuiIO& io = ImGui::GetIO();
    io.FontDefault = fonts.GetCovering(FontCache::kHouseFace, true, defaultPx, kPanelBlocks);
    if (styleScale_ != Screen::dpiScale()) {
        // Panels of the immediate pass keep their size in points on any screen density.
        styleScale_ = Screen::dpiScale();
        ImGui::GetStyle() = ImGuiStyle();
        ImGui::StyleColorsDark();
        ImGui::GetStyle().ScaleAllSizes(std::max(styleScale_, 0.5f));
    }
    FeedImGui();
    if (glReady_) {
        if (glFrames_ == 0) {
            // The backend makes its device objects in its first frame, with a four-channel copy
            // of whatever atlas the context has; ours goes up with one channel. So it is shown
            // a one-texel atlas for that, and the texture made of it goes at once.
            static ImFontAtlas* const oneTexel = [] {
                auto* a = new ImFontAtlas();  // for the life of the process
                a->TexPixelsAlpha8 = static_cast<unsigned char*>(ImGui::MemAlloc(1));
                a->TexPixelsAlpha8[0] = 0xFF;
                a->TexWidth = a->TexHeight = 1;
                return a;
            }();
            ImFontAtlas* const ours = io.Fonts;
            io.Fonts = oneTexel;
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            io.Fonts = ours;
        } else {
            ImGui_ImplOpenGL3_NewFrame();
        }
        UploadFontPages();
    }
    ImGui::NewFrame();

    drawn_.clear();
    triangles_ = 0;
    DrawLayer(ImGui::GetBackgroundDrawList(), false);
    // Screen-space canvases go into a window of their own at the back, so ImGui panels from
    // the immediate pass sit over them and each layer has its own vertex budget.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBackground |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
        ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
    ImGui::Begin("##island-ui", nullptr, flags);
    DrawLayer(ImGui::GetWindowDrawList(), true);
    ImGui::End();
    ImGui::PopStyleVar(3);

    RunImmediatePass();
    ImGui::Render();
    frameWantsMouse_ = io.WantCaptureMouse;
    frameWantsText_ = io.WantTextInput;
    if (glReady_) {
        ImDrawData* data = ImGui::GetDrawData();
        const bool recorded = RecordDrawData(data);  // both run: each keeps its own state
        const bool uploaded = textures_->TakeUploaded();
        const bool changed = recorded || uploaded;
        // Over a scene held back as unchanged, an unchanged UI is not drawn either.
        RenderSystem* renderer =
            Runtime::HasCurrent() ? Runtime::Current().GetSubsystem<RenderSystem>() : nullptr;
        if (!renderer || !renderer->frameHeld() || (changed && renderer->DrawHeldFrame()))
            ImGui_ImplOpenGL3_RenderDrawData(data);
        ++glFrames_;
    }
}

void UiSystem::PaintOutline(UiPainter& painter, Graphic& g, const Shadow& s) {
    if (!(s.outlineWidth > 0)) return;
    constexpr float kDiagonal = 0.7071f;
    const Vector2 around[] = {{1, 0},
                              {-1, 0},
                              {0, 1},
                              {0, -1},
                              {kDiagonal, kDiagonal},
                              {-kDiagonal, kDiagonal},
                              {kDiagonal, -kDiagonal},
                              {-kDiagonal, -kDiagonal}};
    for (Vector2 d : around) {
        painter.BeginShadow(d * s.outlineWidth, s.effectColor, s.useGraphicAlpha);
        g.Paint(painter);
        painter.EndShadow();
    }
}

bool UiSystem::RecordDrawData(const ImDrawData* data) {
    record_.clear();
    auto put = [this](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        record_.insert(record_.end(), b, b + n);
    };
    if (data) {
        put(&data->DisplaySize, sizeof data->DisplaySize);
        for (int i = 0; i < data->CmdListsCount; ++i) {
            const ImDrawList* list = data->CmdLists[i];
            for (const ImDrawCmd& c : list->CmdBuffer) {
                put(&c.ClipRect, sizeof c.ClipRect);
                put(&c.TextureId, sizeof c.TextureId);
                put(&c.VtxOffset, sizeof c.VtxOffset);
                put(&c.IdxOffset, sizeof c.IdxOffset);
                put(&c.ElemCount, sizeof c.ElemCount);
            }
            put(list->VtxBuffer.Data, size_t(list->VtxBuffer.Size) * sizeof(ImDrawVert));
            put(list->IdxBuffer.Data, size_t(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        }
    }
    const bool changed = record_ != lastRecord_;
    record_.swap(lastRecord_);
    return changed;
}

void UiSystem::UploadFontPages() {
    FontCache& fonts = FontCache::Shared();
    // The first atlas is made again when the cache forgets its fonts: a key per version.
    constexpr std::uint64_t kFirstAtlas = 1ull << 63;
    const std::uint64_t first = kFirstAtlas | fonts.mainVersion();
    fonts.atlas()->SetTexID(ImTextureID(std::intptr_t(textures_->FontPage(first, *fonts.atlas()))));
    std::vector<std::uint64_t> alive{first};
    for (const FontCache::Page& p : fonts.pages()) {
        alive.push_back(p.id);
        p.atlas->SetTexID(ImTextureID(std::intptr_t(textures_->FontPage(p.id, *p.atlas))));
    }
    textures_->KeepFontPages(alive);
}

void UiSystem::DrawLayer(ImDrawList* list, bool screen) {
    // Shapes take their white texel from the current font's atlas, so its texture comes first
    // (the background list starts on the first atlas's, whichever font is current).
    list->PushTextureID(ImGui::GetFont()->ContainerAtlas->TexID);
    UiPainter painter(list, FontCache::Shared(), float(Screen::height()),
                      glReady_ ? textures_.get() : nullptr, glReady_ ? flat_.get() : nullptr);
    std::vector<Selectable*> overlays;
    for (const Element& e : elements_) {
        if (e.screen != screen || !e.map.valid()) continue;
        painter.SetMapping(e.map);
        GameObject* go = e.rt->gameObject();
        Graphic* g = nullptr;
        for (Graphic* candidate : go->GetComponents<Graphic>())
            if (candidate->isActiveAndEnabled()) {
                g = candidate;
                break;
            }
        if (g) {
            Shadow* s = go->GetComponent<Shadow>();
            if (s && !s->isActiveAndEnabled()) s = nullptr;
            // An outline's copies lie over the shadow: those keep the two layers.
            const bool together =
                s && !(s->outlineWidth > 0) &&
                g->PaintOverShadow(painter, s->effectDistance, s->effectColor, s->useGraphicAlpha);
            if (s && !together) {
                painter.BeginShadow(s->effectDistance, s->effectColor, s->useGraphicAlpha);
                g->Paint(painter);
                painter.EndShadow();
                PaintOutline(painter, *g, *s);
            }
            if (!together) g->Paint(painter);
            drawn_.push_back(g);
        }
        for (Selectable* s : go->GetComponents<Selectable>()) {
            if (!s->isActiveAndEnabled()) continue;
            s->Paint(painter);
            drawn_.push_back(s);
            if (s->hasOverlay()) overlays.push_back(s);
        }
    }
    // Open pop-ups cover the rest of their layer.
    for (Selectable* s : overlays) {
        painter.SetMapping(s->rectTransform()->ComputeMapping());
        s->PaintOverlay(painter);
    }
    triangles_ += painter.trianglesDrawn();
    painter.Finish();
    list->PopTextureID();
}

void UiSystem::RunImmediatePass() {
    Gui::BeginPass(float(Screen::width()), float(Screen::height()), DefaultFontPx(),
                   glReady_ ? textures_.get() : nullptr);
    auto drawers = ImGuiDrawer::all();  // a drawer may create or destroy others
    for (ImGuiDrawer* d : drawers) {
        if (!ImGuiDrawer::IsRegistered(d)) continue;
        if (auto* c = dynamic_cast<Component*>(d))
            if (!InRunningScene(c) || !c->isActiveAndEnabled()) continue;
        d->OnImGui();
    }
    auto callbacks = callbacks_;
    for (auto& [h, fn] : callbacks)
        if (fn) fn();
    Gui::EndPass();
}

}  // namespace engine
