// The size of the screen (the window's drawable area, or the headless default) in pixels.
#pragma once

namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpiScale() { return dpiScale_; }  // drawable pixels per window point
    static void Set(int w, int h, float dpiScale = 1) {
        width_ = w;
        height_ = h;
        dpiScale_ = dpiScale;
    }

private:
    static inline int width_ = 540, height_ = 960;
    static inline float dpiScale_ = 1;
};

}  // namespace engine
