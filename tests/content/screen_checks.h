#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "content/art/GeneratedSprites.h"
#include "platform/core/engine.h"
#include "platform/desktop/offscreen_fixture.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/input/input_system.h"
#include "platform/math/color.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/rgba_image.h"
#include "platform/render/screen.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/ui_event_system.h"

// What the screenshot tests check in a picture: colours, places and overlaps of elements.
namespace content::testing {

// The screen a test draws on, landscape or portrait.
struct Orientation {
    const char* name;
    int width, height;
};

inline void PrintTo(const Orientation& o, std::ostream* out) {
    *out << o.name << " " << o.width << "x" << o.height;
}

inline engine::testing::Rgb ToRgb(engine::Color c) {
    auto channel = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// The share of the rectangle's pixels within `tolerance` of the colour, per channel.
inline double ShareNear(const engine::RgbaImage& image, const engine::ScreenRect& r,
                        engine::Color colour, int tolerance = 40) {
    engine::testing::Rgb want = ToRgb(colour);
    int near = 0, total = 0;
    for (int y = int(std::ceil(r.y)); y < int(r.y + r.height); ++y)
        for (int x = int(std::ceil(r.x)); x < int(r.x + r.width); ++x) {
            near += engine::testing::Near(engine::testing::PixelAt(image, x, y), want, tolerance);
            ++total;
        }
    return total ? double(near) / total : 0;
}

inline std::string Describe(const engine::ScreenRect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height));
}

// The engine as a run of the game sets it up (the runner's services, the memory preference
// store for SQLite's) on a width × height screen, and an offscreen renderer for it; none,
// with `why` saying what is missing, where this machine cannot draw offscreen.
inline std::unique_ptr<engine::OffscreenRenderer> DrawOffscreen(engine::Engine& engine, int width,
                                                                int height, std::string& why) {
    engine::Screen::Of(engine).SetSize(width, height);
    engine.System<engine::InputSystem>();
    engine.System<engine::UIEventSystem>();
    engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
    engine.SetService<engine::SpriteSource>(std::make_unique<content::GeneratedSprites>());
    std::string reason;
    std::unique_ptr<engine::OffscreenRenderer> renderer =
        engine::OffscreenRenderer::Create(engine, reason);
    if (!renderer)
        why = "no offscreen OpenGL here, so nothing can be drawn (" + reason +
              "); Mesa's EGL and llvmpipe (libegl-mesa0, libgl1-mesa-dri) provide it";
    return renderer;
}

// The rectangle has an area and lies inside a screen of width × height (half a pixel of
// slack).
inline ::testing::AssertionResult InsideScreen(const std::string& what, const engine::ScreenRect& r,
                                               int width, int height) {
    const float w = float(width), h = float(height), slack = 0.5f;
    if (r.width > 0 && r.height > 0 && r.x >= -slack && r.y >= -slack &&
        r.x + r.width <= w + slack && r.y + r.height <= h + slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " at " << Describe(r) << " is not inside the "
                                         << width << "x" << height << " screen";
}

}  // namespace content::testing
