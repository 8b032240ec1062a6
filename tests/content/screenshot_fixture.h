#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "content/art/GeneratedSprites.h"
#include "platform/ads/ad_test_config.h"
#include "platform/ads/simulated_placement_network.h"
#include "platform/ads/simulated_unit_network.h"
#include "platform/core/engine.h"
#include "platform/desktop/font_locator.h"
#include "platform/desktop/offscreen_fixture.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/desktop/png_file.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"

// Pictures of the real scenes, drawn offscreen at a phone's landscape and portrait sizes, and
// the checks that every screen's elements are inside the screen, legible and apart.
namespace content::testing {

using engine::Color;
using engine::GameObject;
using engine::RgbaImage;
using engine::ScreenRect;
using engine::testing::PixelAt;
using engine::testing::Rgb;

inline constexpr double kFrame = 1.0 / 60;

struct Orientation {
    const char* name;
    int width, height;
};

inline void PrintTo(const Orientation& o, std::ostream* out) {
    *out << o.name << " " << o.width << "x" << o.height;
}

inline Rgb ToRgb(Color c) {
    auto channel = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// The share of the rectangle's pixels within `tolerance` of the colour, per channel.
inline double ShareNear(const RgbaImage& image, const ScreenRect& r, Color colour,
                        int tolerance = 40) {
    Rgb want = ToRgb(colour);
    int near = 0, total = 0;
    for (int y = int(std::ceil(r.y)); y < int(r.y + r.height); ++y)
        for (int x = int(std::ceil(r.x)); x < int(r.x + r.width); ++x) {
            near += engine::testing::Near(PixelAt(image, x, y), want, tolerance);
            ++total;
        }
    return total ? double(near) / total : 0;
}

inline std::string Describe(const ScreenRect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height));
}

// What an element must show in the picture.
enum class Shows {
    Letters,  // a text in its colour over something else: neither absent nor a filled box
    Face,     // a widget mostly of its colour (a button with an icon or caption on top)
};

// Ad networks that never fill: the pictures of the game's own screens show them without ads
// over them.
inline engine::AdTestConfig NoAds() {
    engine::AdTestConfig config;
    config.fillChance = 0;
    return config;
}

// The engine as a run of the game sets it up (the runner's services, the memory preference
// store for SQLite's, ad networks as `ads` configures them) on a width × height screen, and an
// offscreen renderer for it; none, with `why` saying what is missing, where this machine
// cannot draw offscreen.
// Full quality unless asked otherwise, so that a picture is the same wherever it is drawn.
inline std::unique_ptr<engine::OffscreenRenderer> DrawOffscreen(
    engine::Engine& engine, int width, int height, std::string& why,
    const engine::AdTestConfig& ads = NoAds(),
    engine::QualityChoice quality = engine::QualityChoice::High) {
    engine::Screen::Of(engine).SetSize(width, height);
    engine.SetService<engine::UnitAdNetwork>(
        std::make_unique<engine::SimulatedUnitNetwork>(engine, ads));
    engine.SetService<engine::PlacementAdNetwork>(
        std::make_unique<engine::SimulatedPlacementNetwork>(engine, ads));
    engine.System<engine::InputSystem>();
    engine.System<engine::UIEventSystem>();
    engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
    engine.SetService<engine::SpriteSource>(std::make_unique<content::GeneratedSprites>());
    std::string reason;
    engine::OffscreenRenderer::Options options;
    options.quality = quality;
    std::unique_ptr<engine::OffscreenRenderer> renderer =
        engine::OffscreenRenderer::Create(engine, options, reason);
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

struct Look {
    std::string path;  // from the fixture's root
    Shows shows;
    Color colour;
};

// A scene set up as a run of the game sets it up (the runner's services, the memory
// preference store for SQLite's), drawn offscreen at the orientation's size. Paths are from
// `root`, the object that holds the screen's elements.
class ScreenshotTest : public ::testing::TestWithParam<Orientation> {
  protected:
    explicit ScreenshotTest(std::string rootPath, engine::AdTestConfig adConfig = NoAds())
        : root(std::move(rootPath)), ads(std::move(adConfig)) {}

    void SetUp() override {
        std::string why;
        renderer = DrawOffscreen(engine, GetParam().width, GetParam().height, why, ads);
        if (!renderer) GTEST_SKIP() << why;
        ASSERT_FALSE(engine::FindUiFont(false).empty())
            << "the screens' texts need DejaVu Sans: install Debian's fonts-dejavu-core";
    }

    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) engine.Frame(kFrame);
    }

    GameObject* Object(const std::string& path) {
        GameObject* object = engine.Find(root + path, true);
        EXPECT_NE(object, nullptr) << "no " << root << path;
        return object;
    }

    std::optional<ScreenRect> RectOf(const std::string& path) {
        GameObject* object = Object(path);
        if (!object) return std::nullopt;
        std::optional<ScreenRect> rect = engine::ScreenRectOf(*object);
        EXPECT_TRUE(rect) << path << " is under no canvas";
        return rect;
    }

    // Draws the frame, writes it as shots/NAME_ORIENTATION.png and checks that it is the
    // screen's size and not one flat colour.
    RgbaImage Shoot(const std::string& name) {
        RgbaImage image = renderer->Capture();
        EXPECT_EQ(image.width, GetParam().width);
        EXPECT_EQ(image.height, GetParam().height);
        if (image.Empty()) return image;
        std::filesystem::create_directories(ORBIT_SHOTS_DIR);
        std::string file =
            std::string(ORBIT_SHOTS_DIR) + "/" + name + "_" + GetParam().name + ".png";
        EXPECT_EQ(engine::WritePng(file, image), "") << file;
        int darkest = 255, brightest = 0;
        for (int y = 0; y < image.height; y += 5)
            for (int x = 0; x < image.width; x += 5) {
                int luma = PixelAt(image, x, y).Luma();
                darkest = std::min(darkest, luma);
                brightest = std::max(brightest, luma);
            }
        EXPECT_GT(brightest - darkest, 120) << name << " is blank";
        return image;
    }

    ::testing::AssertionResult InsideScreen(const std::string& path, const ScreenRect& r) {
        return content::testing::InsideScreen(path, r, GetParam().width, GetParam().height);
    }

    // Every element lies inside the screen and shows what it must.
    void CheckLooks(const RgbaImage& image, const std::vector<Look>& looks) {
        for (const Look& look : looks) {
            std::optional<ScreenRect> rect = RectOf(look.path);
            if (!rect) continue;
            EXPECT_TRUE(InsideScreen(look.path, *rect));
            double share =
                ShareNear(image, rect->Intersect({0, 0, float(image.width), float(image.height)}),
                          look.colour);
            if (look.shows == Shows::Letters) {
                EXPECT_GT(share, 0.005) << look.path << " shows no letters in its colour";
                EXPECT_LT(share, 0.6) << look.path << " is a filled box, not letters";
            } else {
                EXPECT_GT(share, 0.4) << look.path << " does not show its colour";
            }
        }
    }

    // No two of the elements share any of the screen: a screen that overlaps is cramped.
    void CheckApart(const std::vector<std::string>& paths) {
        std::vector<std::optional<ScreenRect>> rects;
        for (const std::string& path : paths) rects.push_back(RectOf(path));
        for (size_t i = 0; i < paths.size(); ++i)
            for (size_t j = i + 1; j < paths.size(); ++j) {
                if (!rects[i] || !rects[j]) continue;
                ScreenRect overlap = rects[i]->Intersect(*rects[j]);
                EXPECT_TRUE(overlap.width < 1 || overlap.height < 1)
                    << paths[i] << " " << Describe(*rects[i]) << " overlaps " << paths[j] << " "
                    << Describe(*rects[j]);
            }
    }

    engine::Engine engine;
    std::unique_ptr<engine::OffscreenRenderer> renderer;
    std::string root;
    engine::AdTestConfig ads;
};

// Both orientations of a phone.
inline auto PhoneOrientations() {
    return ::testing::Values(Orientation{"landscape", 1280, 720},
                             Orientation{"portrait", 720, 1280});
}

inline std::string OrientationName(const ::testing::TestParamInfo<Orientation>& info) {
    return info.param.name;
}

}  // namespace content::testing
