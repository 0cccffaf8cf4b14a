// A headless world with the input and UI subsystems, scripted pointer and keys, and small
// builders for canvases and widgets, shared by the UI tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace engine;

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Screen::Set(1080, 1920);
        input = &runtime.AddSubsystem<InputSystem>();
        ui = &runtime.AddSubsystem<UiSystem>();
        ui->setDrawHeadless(true);
    }
    ~UiTest() override { Screen::Set(540, 960); }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) runtime.RunFrame(1.0f / 60);
    }
    void Press(Vector2 p) {
        input->Enqueue(InputEvent::Down(p));
        Frame();
    }
    void Move(Vector2 p) {
        input->Enqueue(InputEvent::Move(p));
        Frame();
    }
    void Release(Vector2 p) {
        input->Enqueue(InputEvent::Up(p));
        Frame();
    }
    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
    void Type(const std::string& utf8) {
        input->Enqueue(InputEvent::Typed(utf8));
        Frame();
    }
    void Key(KeyCode k) {
        input->Enqueue(InputEvent::KeyPress(k));
        Frame();
        input->Enqueue(InputEvent::KeyRelease(k));
        Frame();
    }

    // A screen-space canvas matching the 1080x1920 reference.
    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    // A point-anchored element: centre anchors and pivot, so anchoredPosition is the centre
    // relative to the parent's centre.
    static GameObject* MakeElement(const std::string& name, GameObject* parent, Vector2 center,
                                   Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = center;
        return go;
    }
    static Button* MakeButton(const std::string& name, GameObject* parent, Vector2 center,
                              Vector2 size, int* clicks) {
        GameObject* go = MakeElement(name, parent, center, size);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Screen pixels of a point given relative to the centre of a 1080x1920 screen.
    static Vector2 Px(Vector2 fromCenter) { return Vector2(540, 960) + fromCenter; }

    Runtime runtime;
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
};

inline void ExpectRectNear(const Rect& got, const Rect& want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

}  // namespace uitest
