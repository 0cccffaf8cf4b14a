// The game's window: an SDL2 window with an OpenGL ES 3.0 context, vsync where available,
// frame pacing to Time::targetFrameRate(), and Screen kept at the drawable size. With no
// display it can render offscreen through SDL's offscreen driver (EGL).
// A shown window runs one frame behind: Present hands the frame to the rasterizer and paces,
// and the swap, which has to wait for the pixels, comes when the next frame starts drawing,
// so rasterizing overlaps the sleep and the next frame's game work instead of holding them up.
// F11 and Alt+Enter switch between the window and the whole screen.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/PixelImage.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    int width = 540, height = 960;  // window points (portrait by default)
    std::string title = "Island";
    // The desktop's name for the program (X11 class, Wayland app id): the same as its .desktop
    // file, so the desktop shows the window under the installed icon and name.
    std::string appId = "org.islandgame.Island";
    PixelImage icon;                    // the window's icon; empty: the desktop's default
    bool offscreen = false;             // always render offscreen, without showing a window
    bool offscreenIfNoDisplay = false;  // offscreen when neither X11 nor Wayland is there
    bool vsync = true;
    bool pace = true;  // sleep away what is left of each frame at the target rate
    bool resizable = true;
    bool fitToDisplay = false;  // shrink to the display's usable area, keeping the shape
    // A shown window does not draw a frame whose picture would be the one on screen, and draws
    // nothing while minimised, hidden or without focus (off for benchmarks that time frames).
    bool restWhenUnchanged = true;
    bool restOffscreen = false;  // rest offscreen too (tests; screenshots still draw their frame)
};

class Window {
public:
    // Null, with *error saying why (no display, no GL ES 3 context, ...), on failure.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Present();  // the frame is done: hand it over, then pace
    // Before a long stall (a scene load): the frame goes on screen now, without pacing.
    void PresentNow();
    void Rest();  // nothing new was drawn: keep the picture on screen, and pace
    // After this many frames in a row with nothing new, a shown window waits for the player at
    // kRestingFrameRate: a held frame still costs the game's own work (most of it the UI's, to
    // see that nothing changed), and a still screen needs no sixty looks a second. Any event
    // ends the wait; a drawn frame brings back the target rate.
    static constexpr int kFramesBeforeSlowing = 30;
    static constexpr int kRestingFrameRate = 10;
    // Seconds from one frame's hand-over to the next at the target rate (0: none), or at the
    // resting rate after kFramesBeforeSlowing unchanged frames.
    static double PeriodAfter(int unchangedFrames, int targetFrameRate);
    int unchangedFrames() const { return unchangedFrames_; }
    // How long the last hand-over waited past the target rate's period, resting.
    double restedSeconds() const { return restedSeconds_; }
    void
    ShowQueuedFrame();  // swap in the frame Present handed over, if one waits; before drawing again
    void MakeCurrent();
    void SetIcon(const PixelImage& icon);  // an empty or malformed picture leaves it as it is

    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    float dpiScale() const { return dpiScale_; }
    bool offscreen() const { return offscreen_; }
    // When the last frame was handed over (Present); the epoch while none was.
    std::chrono::steady_clock::time_point lastPresent() const { return lastPresent_; }
    bool vsync() const { return vsync_; }
    void setPacing(bool on) { pace_ = on; }
    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }
    const std::string& glVersion() const { return glVersion_; }
    const std::string& glRenderer() const { return glRenderer_; }

    void RefreshSize();  // reads the drawable size and tells Screen
    void ToggleFullscreen();

    // A size that fits inside the usable area (the display less its panels and the title bar
    // the window manager adds), as large as it can be with the same shape; never larger.
    static void FitInside(int usableWidth, int usableHeight, int& width, int& height);
    static bool IsFullscreenChord(const SDL_Event& e);  // F11, or Return with Alt held

    bool restsWhenUnchanged() const { return rest_ && (!offscreen_ || restOffscreen_); }
    // Minimised, hidden or without focus: nobody looks, nothing is drawn.
    bool unseen() const { return restsWhenUnchanged() && (hidden_ || unfocused_); }
    // True once after the window was shown, resized or uncovered: the picture must be redrawn.
    bool TakeRedrawRequest() { return std::exchange(redraw_, false); }
    bool redrawRequested() const { return redraw_; }

private:
    Window() = default;
    void Pace();  // sleeps away the rest of the period since the last hand-over

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int listener_ = 0;
    int drawableW_ = 0, drawableH_ = 0;
    float dpiScale_ = 1;
    bool offscreen_ = false;
    bool vsync_ = false;
    bool pace_ = true;
    bool swapQueued_ = false;
    bool rest_ = true, restOffscreen_ = false;
    bool hidden_ = false, unfocused_ = false, redraw_ = true;
    int unchangedFrames_ = 0;  // held frames since the last one drawn
    double restedSeconds_ = 0;
    std::string glVersion_, glRenderer_;
    std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace engine
