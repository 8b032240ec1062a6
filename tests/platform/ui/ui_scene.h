#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/render/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"

// A screen with one canvas at one pixel per unit, the input and the UI event systems, and
// helpers that place elements by their screen rectangle.
struct UIScene {
    engine::Engine engine;
    engine::InputSystem& input = engine.System<engine::InputSystem>();
    engine::UIEventSystem& ui = engine.System<engine::UIEventSystem>();
    engine::GameObject& root = engine.CreateObject("Canvas");
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();

    explicit UIScene(int width = 1280, int height = 720) {
        engine::Screen::Of(engine).SetSize(width, height);
        canvas.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    }

    // An element whose rectangle is (x, y, w, h) in its parent's units, from the parent's
    // bottom-left corner.
    engine::GameObject& Element(std::string name, engine::ScreenRect at,
                                engine::GameObject* parent = nullptr) {
        engine::GameObject& object = engine.CreateObject(std::move(name), parent ? parent : &root);
        auto& rect = object.AddComponent<engine::UIRect>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.sizeDelta = {at.width, at.height};
        rect.SetAnchoredPosition({at.x, at.y});
        return object;
    }

    // An element with an image and a button that counts its clicks into `clicks`.
    engine::Button& AddButton(std::string name, engine::ScreenRect at, int& clicks,
                              engine::GameObject* parent = nullptr) {
        engine::GameObject& object = Element(std::move(name), at, parent);
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    void Step() { engine.Frame(1.0 / 60); }
};
