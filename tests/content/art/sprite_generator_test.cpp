#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "content/art/SpriteGenerator.h"

namespace content {
namespace {

using engine::kMaxSpriteSide;
using engine::RgbaImage;

struct Coverage {
    double solid = 0;    // share of pixels fully covered
    double partial = 0;  // share of pixels on an anti-aliased edge
};

Coverage Measure(const RgbaImage& image) {
    Coverage c;
    size_t pixels = size_t(image.width) * size_t(image.height);
    for (size_t i = 3; i < image.pixels.size(); i += 4) {
        c.solid += image.pixels[i] == 255;
        c.partial += image.pixels[i] > 0 && image.pixels[i] < 255;
    }
    c.solid /= double(pixels);
    c.partial /= double(pixels);
    return c;
}

TEST(SpriteGeneratorTest, EveryNamedSpriteIsDrawnAtTheAskedSizeWithSoftEdges) {
    for (std::string_view name : GeneratedSpriteNames()) {
        ASSERT_TRUE(IsGeneratedSprite(name));
        RgbaImage image = GenerateSprite(name, 96, 64);
        ASSERT_EQ(image.width, 96) << name;
        ASSERT_EQ(image.height, 64) << name;
        ASSERT_EQ(image.pixels.size(), size_t(96 * 64 * 4)) << name;
        Coverage c = Measure(image);
        EXPECT_GT(c.solid, 0.05) << name << " draws something";
        if (name == "white") continue;
        EXPECT_LT(c.solid, 0.999) << name << " leaves something out";
        EXPECT_GT(c.partial, 0.0) << name << " has anti-aliased edges";
    }
}

TEST(SpriteGeneratorTest, ShapesKeepTheirProportionsAtAnySize) {
    // Drawn from geometry, not from a fixed bitmap: a sprite four times as large covers the
    // same share of itself, with a thinner soft edge.
    for (std::string_view name : GeneratedSpriteNames()) {
        Coverage small = Measure(GenerateSprite(name, 48, 48));
        Coverage large = Measure(GenerateSprite(name, 192, 192));
        double smallTotal = small.solid + small.partial * 0.5;
        double largeTotal = large.solid + large.partial * 0.5;
        EXPECT_NEAR(smallTotal, largeTotal, 0.04) << name;
        if (name != "white") {
            EXPECT_LT(large.partial, small.partial) << name;
        }
    }
}

TEST(SpriteGeneratorTest, IconsAreWhiteSoATintColoursThem) {
    for (const char* name : {"play", "lock", "star", "music"}) {
        RgbaImage image = GenerateSprite(name, 64, 64);
        for (size_t i = 0; i < image.pixels.size(); i += 4)
            if (image.pixels[i + 3] > 0) {
                ASSERT_EQ(image.pixels[i], 255) << name;
                ASSERT_EQ(image.pixels[i + 1], 255) << name;
                ASSERT_EQ(image.pixels[i + 2], 255) << name;
            }
    }
}

TEST(SpriteGeneratorTest, IconsPointTheWayTheirNamesSay) {
    // More ink on the side the arrow's head is on; a play triangle points right.
    struct Case {
        const char* name;
        bool horizontal;
        bool towardsPositive;  // right, or up
    };
    const Case cases[] = {{"arrow_right", true, true},
                          {"arrow_left", true, false},
                          {"arrow_up", false, true},
                          {"arrow_down", false, false},
                          {"play", true, false}};
    for (const Case& c : cases) {
        RgbaImage image = GenerateSprite(c.name, 64, 64);
        // For the arrows, the head's far end sits past the centre; the play triangle's ink
        // lies mostly at its flat back (the left).
        double first = 0, second = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                int along = c.horizontal ? x : 63 - y;  // rows run from the top
                double a = image.At(x, y)[3];
                (along < 32 ? first : second) += a;
            }
        if (std::string(c.name) == "play") {
            EXPECT_GT(first, second) << c.name;
            continue;
        }
        EXPECT_EQ(second > first, c.towardsPositive) << c.name;
    }
}

TEST(SpriteGeneratorTest, EveryIconIsADrawingOfItsOwn) {
    // Two buttons with the same drawing read as the same action (slow motion and the reward
    // video once both showed the play triangle of "resume").
    const std::string_view panels[] = {"white", "panel",  "panel_outline", "button",
                                       "bar",   "circle", "knob"};
    std::vector<std::pair<std::string_view, RgbaImage>> icons;
    for (std::string_view name : GeneratedSpriteNames())
        if (std::find(std::begin(panels), std::end(panels), name) == std::end(panels))
            icons.emplace_back(name, GenerateSprite(name, 64, 64));
    for (size_t i = 0; i < icons.size(); ++i)
        for (size_t j = i + 1; j < icons.size(); ++j) {
            const RgbaImage& a = icons[i].second;
            const RgbaImage& b = icons[j].second;
            int differing = 0;
            for (size_t k = 3; k < a.pixels.size(); k += 4)
                differing += std::abs(int(a.pixels[k]) - int(b.pixels[k])) > 128;
            EXPECT_GT(differing, 64 * 64 / 50) << icons[i].first << " and " << icons[j].first;
        }
}

TEST(SpriteGeneratorTest, UnknownNamesAndEmptySizesGiveNothing) {
    EXPECT_FALSE(IsGeneratedSprite("no such sprite"));
    EXPECT_TRUE(GenerateSprite("no such sprite", 32, 32).Empty());
    EXPECT_TRUE(GenerateSprite("panel", 0, 32).Empty());
    EXPECT_TRUE(GenerateSprite("panel", 32, -1).Empty());
    RgbaImage huge = GenerateSprite("white", kMaxSpriteSide + 10, 1);
    EXPECT_EQ(huge.width, kMaxSpriteSide);
}

}  // namespace
}  // namespace content
