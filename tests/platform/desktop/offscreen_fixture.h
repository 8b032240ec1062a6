#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/rgba_image.h"
#include "platform/render/screen.h"

namespace engine::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int Luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

// The pixel at (x, y) in pixels from the bottom-left, as the game counts them.
inline Rgb PixelAt(const RgbaImage& image, int x, int y) {
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    const uint8_t* p = image.At(x, image.height - 1 - y);
    return {p[0], p[1], p[2]};
}

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline ::testing::AssertionResult Close(Rgb actual, Rgb expected, int tolerance) {
    if (Near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not within "
           << tolerance << " of (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// An engine drawn by the offscreen renderer at full quality and a small size, without
// multisampling so edges are where the geometry says. Skips (with the reason) where no offscreen
// OpenGL exists.
class OffscreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::Of(engine).SetSize(width, height);
        std::string why;
        OffscreenRenderer::Options options;
        options.quality = QualityChoice::High;
        options.samples = samples;
        renderer = OffscreenRenderer::Create(engine, options, why);
        if (!renderer)
            GTEST_SKIP() << "no offscreen OpenGL here, so nothing can be drawn (" << why
                         << "); Mesa's EGL and llvmpipe (libegl-mesa0, libgl1-mesa-dri) provide it";
    }

    // A camera at the origin looking along +Z, clearing to `background`.
    Camera& AddCamera(Color background = Color::Black(), float fieldOfView = 60) {
        GameObject& object = engine.CreateObject("Camera");
        auto& camera = object.AddComponent<Camera>();
        camera.clearFlags = CameraClear::SolidColor;
        camera.backgroundColor = background;
        camera.fieldOfView = fieldOfView;
        return camera;
    }

    RgbaImage Draw() { return renderer->Capture(); }

    int width = 160;
    int height = 90;
    int samples = 0;
    Engine engine;
    std::unique_ptr<OffscreenRenderer> renderer;
};

}  // namespace engine::testing
