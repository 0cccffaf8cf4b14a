// The default window on a small screen: as large as the usable area allows, never larger than
// asked, and always the shape asked for (a portrait phone stays a portrait phone).
#include <gtest/gtest.h>

#include "engine/render/Window.h"

using engine::Window;

namespace {

TEST(WindowFit, ShrinksToTheUsableAreaKeepingTheShape) {
    struct Case {
        const char* what;
        int usableW, usableH, w, h, wantW, wantH;
    } cases[] = {
        {"room enough: unchanged", 1920, 1040, 540, 960, 540, 960},
        {"a 1366x768 laptop less its title bar", 1366, 728, 540, 960, 409, 728},
        {"a narrow area limits the width", 300, 2000, 540, 960, 300, 533},
        {"landscape asked for on a short screen", 1366, 500, 1280, 720, 888, 500},
        {"an unknown area leaves the size", 0, 0, 540, 960, 540, 960},
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        Window::FitInside(c.usableW, c.usableH, w, h);
        EXPECT_EQ(w, c.wantW) << c.what;
        EXPECT_EQ(h, c.wantH) << c.what;
    }
}

}  // namespace
