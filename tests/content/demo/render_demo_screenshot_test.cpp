/*
 * Draws the render demo scene offscreen and judges the pixels that come back. The fixture builds
 * the scene and runs a few frames, then each drawing test takes an image and compares colours in
 * regions found from the scene's own objects, so no screen positions are written down here. The
 * checks use shares and spreads of brightness rather than a stored reference picture. The last two
 * tests cover writing the frame to a PNG, both when it works and when the path cannot be written.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/art/GeneratedSprites.h"
#include "content/demo/RenderDemoScene.h"
#include "platform/core/log.h"
#include "platform/desktop/font_locator.h"
#include "platform/desktop/offscreen_fixture.h"
#include "platform/desktop/png_file.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/ui_rect.h"

namespace engine::testing {
namespace {

// The demo as the screenshot run draws it: 1280 × 720 (or a phone held upright), with
// multisampling, a few frames in.
class DemoScreenshotTest : public OffscreenTest {
  protected:
    // The size and sample count are set before the base SetUp, which runs with them in place.
    // Without a renderer the scene is not built. The sprite source is registered before the scene
    // that is to draw with it.
    void SetUp() override {
        width = 1280;
        height = 720;
        samples = 4;
        OffscreenTest::SetUp();
        if (!renderer) return;
        engine.SetService<SpriteSource>(std::make_unique<content::GeneratedSprites>());
        content::BuildRenderDemo(engine);
        for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
    }

    // Where the beam runs on the screen: its points seen through the main camera.
    std::pair<Vector2, Vector2> BeamOnScreen() {
        auto* line = engine.Find("Beam")->GetComponent<LineRenderer>();
        Camera* camera = Camera::Main(engine);
        Vector3 a = camera->WorldToScreenPoint(line->WorldPosition(0));
        Vector3 b = camera->WorldToScreenPoint(line->WorldPosition(line->PositionCount() - 1));
        return {{a.x, a.y}, {b.x, b.y}};
    }
};

// Red must be bright and more than twice each other channel: (200, 90, 90) passes, while (200,
// 110, 90) fails because 2 * 110 exceeds 200.
bool Reddish(Rgb c) {
    return c.r > 170 && c.r > 2 * c.g && c.r > 2 * c.b;
}

TEST_F(DemoScreenshotTest, IsTheScreenSizeAndNotBlank) {
    struct Case {
        int width, height;
    };
    for (Case size : {Case{1280, 720}, Case{720, 1280}}) {
        Screen::Of(engine).SetSize(size.width, size.height);
        RgbaImage image = Draw();
        ASSERT_EQ(image.width, size.width);
        ASSERT_EQ(image.height, size.height);
        // Not one colour: the luminance spreads over much of the range.
        int darkest = 255, brightest = 0, lit = 0, total = 0;
        // Every seventh pixel each way is enough: 1280 × 720 gives 183 × 103 = 18849 samples, of
        // which more than 942 must be lit.
        for (int y = 0; y < image.height; y += 7)
            for (int x = 0; x < image.width; x += 7) {
                int luma = PixelAt(image, x, y).Luma();
                darkest = std::min(darkest, luma);
                brightest = std::max(brightest, luma);
                lit += luma > 40;
                ++total;
            }
        EXPECT_GT(brightest - darkest, 150) << size.width << "x" << size.height;
        EXPECT_GT(lit, total / 20) << "the planet and the HUD show";
    }
}

TEST_F(DemoScreenshotTest, BeamColourShowsAlongTheBeamAndNotBesideIt) {
    RgbaImage image = Draw();
    auto [from, to] = BeamOnScreen();
    Vector2 along = to - from;
    // The beam's direction turned a quarter and scaled to length 1, so multiplying by 40 below
    // steps 40 pixels sideways whatever the beam's slope.
    Vector2 across = Vector2{-along.y, along.x} / along.Magnitude();
    int onBeam = 0, samples = 0, besideBeam = 0;
    // The stretch over the open sky, between the screen's edge and the planet.
    for (float t = 0; t <= 0.7f; t += 0.01f) {
        Vector2 p = from + along * t;
        if (p.x < 0 || p.y < 0 || p.x >= float(width) || p.y >= float(height)) continue;
        ++samples;
        onBeam += Reddish(PixelAt(image, int(p.x), int(p.y)));
        Vector2 off = p + across * 40;
        besideBeam += Reddish(PixelAt(image, int(off.x), int(off.y)));
    }
    // Points off the screen were skipped, so this floor matters: with no samples at all, both
    // checks below would pass on nothing.
    ASSERT_GE(samples, 15) << "the beam is on the screen";
    EXPECT_GE(onBeam, samples * 9 / 10);
    EXPECT_EQ(besideBeam, 0);
}

TEST_F(DemoScreenshotTest, HudTextStandsOutFromItsPanel) {
    // Fails only when neither font lookup finds a file; one of the two is enough.
    ASSERT_FALSE(FindUiFont(true).empty() && FindUiFont(false).empty())
        << "the HUD's texts need DejaVu Sans: install Debian's fonts-dejavu-core";
    RgbaImage image = Draw();
    std::optional<ScreenRect> title = ScreenRectOf(*engine.Find("Title"));
    ASSERT_TRUE(title);
    int darkest = 255, brightest = 0, bright = 0, total = 0;
    for (int y = int(title->y); y < int(title->y + title->height); ++y)
        for (int x = int(title->x); x < int(title->x + title->width); ++x) {
            int luma = PixelAt(image, x, y).Luma();
            darkest = std::min(darkest, luma);
            brightest = std::max(brightest, luma);
            bright += luma > 200;
            ++total;
        }
    EXPECT_GT(brightest - darkest, 160);
    // Letters, not a filled box: some of the region, far from all of it.
    EXPECT_GT(bright, total / 50);
    EXPECT_LT(bright, total / 2);
}

TEST_F(DemoScreenshotTest, ScreenshotWritesAPngOfTheFrame) {
    // The process id keeps test runs going on at the same time from sharing a file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("orbit-demo-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(renderer->Screenshot(file.string()));
    RgbaImage read;
    ASSERT_EQ(ReadPng(file.string(), read), "");
    // Removed before the comparisons, as the pixels are already in memory.
    std::filesystem::remove(file);
    RgbaImage drawn = Draw();
    EXPECT_EQ(read.width, 1280);
    EXPECT_EQ(read.height, 720);
    EXPECT_EQ(read.pixels, drawn.pixels);
}

TEST_F(DemoScreenshotTest, ScreenshotThatCannotBeWrittenSaysSo) {
    LogCapture log;
    EXPECT_FALSE(renderer->Screenshot("/nonexistent-folder/shot.png"));
    EXPECT_EQ(log.Count(LogLevel::Error, "screenshot /nonexistent-folder/shot.png not written"), 1);
}

}  // namespace
}  // namespace engine::testing
