#include "engine/render/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/EventPump.h"

namespace engine {

namespace {
constexpr int kTitleBarAllowance = 40;  // points the window manager's title bar takes

// Only a Linux desktop needs a display server named in the environment; elsewhere (Android,
// macOS, Windows) the system always has a screen to give and SDL knows how to reach it.
bool HasDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
#else
    return true;
#endif
}
}  // namespace

void Window::SetIcon(const PixelImage& icon) {
    if (!window_ || icon.width <= 0 || icon.height <= 0 ||
        icon.rgba.size() != size_t(icon.width) * size_t(icon.height) * 4)
        return;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window_, s);  // SDL copies the pixels
    SDL_FreeSurface(s);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Window> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    bool offscreen = o.offscreen || (chosen && std::string(chosen) == "offscreen");
    if (!offscreen && !HasDisplay() && !(chosen && *chosen)) {
        if (!o.offscreenIfNoDisplay)
            return fail(
                "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                "run with --headless, or with --screenshot to render offscreen");
        offscreen = true;
    }
    // The driver and the window class are read when the video subsystem starts; a class the
    // user set in the environment wins.
    if (offscreen && !SDL_WasInit(SDL_INIT_VIDEO)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!o.appId.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", o.appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.appId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("cannot start SDL video: ") + SDL_GetError());

    std::unique_ptr<Window> w(new Window());
    w->offscreen_ = offscreen;
    w->pace_ = o.pace;
    w->rest_ = o.restWhenUnchanged;
    w->restOffscreen_ = o.restOffscreen;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    int width = o.width > 0 ? o.width : 540, height = o.height > 0 ? o.height : 960;
    SDL_Rect usable;
    if (o.fitToDisplay && !offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        FitInside(usable.w, usable.h - kTitleBarAllowance, width, height);
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (!w->window_) {
        std::string why = std::string("cannot open a ") + std::to_string(width) + "x" +
                          std::to_string(height) + " window: " + SDL_GetError();
        w.reset();
        return fail(why);
    }
    w->SetIcon(o.icon);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        std::string why = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        w.reset();
        return fail(why);
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->glVersion_ = version ? version : "";
    w->glRenderer_ = renderer ? renderer : "";
    if (w->glVersion_.rfind("OpenGL ES 3", 0) != 0) {
        std::string why = "the GL context is not OpenGL ES 3 (" + w->glVersion_ + ")";
        w.reset();
        return fail(why);
    }
#ifdef __EMSCRIPTEN__
    // The page's animation frame paces the frames and shows each when it returns; a swap
    // interval there would reset the timing of a main loop that does not exist yet.
    w->vsync_ = true;
    w->pace_ = false;
#else
    // Adaptive vsync first, then plain vsync; offscreen there is nothing to wait for.
    if (o.vsync && !offscreen)
        w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);
#endif

    w->RefreshSize();
    Window* self = w.get();
    w->listener_ = EventPump::AddListener([self](const SDL_Event& e) {
        if (IsFullscreenChord(e) && !self->offscreen_) self->ToggleFullscreen();
        if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(self->window_))
            return;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                self->RefreshSize();
                self->redraw_ = true;
                break;
            // A focus the window never had is never lost: without a window manager none comes.
            case SDL_WINDOWEVENT_FOCUS_LOST:
                self->unfocused_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                self->unfocused_ = false, self->redraw_ = true;
                break;
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED:
                self->hidden_ = true;
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                self->hidden_ = false;
                self->redraw_ = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                self->redraw_ = true;
                break;
            default:
                break;
        }
    });
    return w;
}

// Releases in reverse order of creation; the checks let it clean up a window whose opening stopped
// halfway.
Window::~Window() {
    if (listener_) EventPump::RemoveListener(listener_);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::ShowQueuedFrame() {
    if (!swapQueued_) return;
    swapQueued_ = false;
    SDL_GL_SwapWindow(window_);
}

void Window::FitInside(int usableWidth, int usableHeight, int& width, int& height) {
    if (usableWidth <= 0 || usableHeight <= 0 || width <= 0 || height <= 0) return;
    const double scale =
        std::min({1.0, double(usableWidth) / width, double(usableHeight) / height});
    width = std::max(1, int(width * scale));
    height = std::max(1, int(height * scale));
}

bool Window::IsFullscreenChord(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode k = e.key.keysym.sym;
    return k == SDLK_F11 ||
           ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
}

void Window::ToggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    RefreshSize();
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void Window::RefreshSize() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) {
        drawableW_ = ww;
        drawableH_ = wh;
    }
    // A 540 point window with 1080 drawable pixels gives a scale of 2; a zero width gives 1
    // instead of a division by zero.
    dpiScale_ = ww > 0 ? float(drawableW_) / float(ww) : 1.0f;
    Screen::Set(drawableW_, drawableH_, dpiScale_);
}

void Window::Present() {  // never sleeps in a browser: pace_ is off there
    if (offscreen_) {
        SDL_GL_SwapWindow(window_);
        glFlush();  // a pbuffer swap shows nothing; hand the frame to the rasterizer
    } else {
        glFlush();  // the rasterizer starts now; the swap waits for it at the next frame
        swapQueued_ = true;
    }
    unchangedFrames_ = 0;
    Pace();
}

void Window::PresentNow() {
    SDL_GL_SwapWindow(window_);
    if (offscreen_) glFlush();
    // What follows takes longer than a frame: no need to wait the rest of this one out.
    unchangedFrames_ = 0;
    lastPresent_ = std::chrono::steady_clock::now();
}

void Window::Rest() {
    ++unchangedFrames_;
    Pace();
}

double Window::PeriodAfter(int unchangedFrames, int targetFrameRate) {
    if (targetFrameRate <= 0) return 0;
    if (unchangedFrames >= kFramesBeforeSlowing && targetFrameRate > kRestingFrameRate)
        return 1.0 / kRestingFrameRate;
    return 1.0 / targetFrameRate;
}

void Window::Pace() {
    using Clock = std::chrono::steady_clock;
    auto after = [this](double seconds) {
        return lastPresent_ +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    auto now = Clock::now();
    restedSeconds_ = 0;
    const int fps = Time::targetFrameRate();
    const double normal = PeriodAfter(0, fps), period = PeriodAfter(unchangedFrames_, fps);
    if (pace_ && period > 0 && lastPresent_ != Clock::time_point{}) {
        if (period > normal) {
            // A still picture: the next frame comes at the resting rate, or when the player
            // does something (the event stays queued for that frame), but never sooner than
            // at the target rate.
            const auto due = after(period), soonest = after(normal);
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
            if (ms > 0 && SDL_WaitEventTimeout(nullptr, int(ms)) == 1)
                std::this_thread::sleep_until(soonest);
            now = std::max(Clock::now(), soonest);
            restedSeconds_ = std::chrono::duration<double>(now - soonest).count();
        } else if (const auto due = after(period); now < due) {
            std::this_thread::sleep_until(due);
            now = due;
        }
    }
    lastPresent_ = now;
}

}  // namespace engine
