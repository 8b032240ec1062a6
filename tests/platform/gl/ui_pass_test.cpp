/*
 * Draws UI elements to an offscreen image and checks single pixels of the result. The UiPassTest
 * fixture gives each test a black screen and a canvas; the test places elements through Element or
 * AddImage, calls Draw and reads colours with PixelAt, where y counts up from the bottom.
 * UiTextTest builds on it for text, whose exact pixels depend on the font, and so compares
 * bounding boxes from Ink instead. Tests of pressing and focus also run engine.Frame between the
 * input and the drawing, since the drawing alone does not handle events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/desktop/font_locator.h"
#include "platform/desktop/offscreen_fixture.h"
#include "platform/input/input_system.h"
#include "platform/render/sprite_source.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"

namespace engine::testing {
namespace {

// Draws "frame": its colour with a transparent border one pixel wide, so a drawing made at
// another size than the one shown, or stretched, shows its border off the element's edge.
class FrameSprites final : public SpriteSource {
  public:
    explicit FrameSprites(Rgb colour = {255, 255, 255}) : colour_(colour) {}
    bool Has(std::string_view name) const override { return name == "frame"; }
    RgbaImage Draw(std::string_view name, int width, int height) const override {
        // An unknown name gives an empty image and leaves no entry in `asked`.
        if (!Has(name)) return {};
        asked.emplace_back(width, height);
        RgbaImage image(width, height);
        // The loops skip the outermost pixels, which keep what a new RgbaImage holds: at 160 × 80
        // the colour fills x 1 to 158 and y 1 to 78. A drawing less than 3 pixels wide or high
        // gets no colour at all.
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x) {
                uint8_t* p = image.At(x, y);
                p[0] = uint8_t(colour_.r), p[1] = uint8_t(colour_.g), p[2] = uint8_t(colour_.b);
                p[3] = 255;
            }
        return image;
    }
    // The sizes asked for, in order, one entry per drawing; mutable because Draw is const. Tests
    // compare the whole list, so a needless second drawing fails them.
    mutable std::vector<std::pair<int, int>> asked;

  private:
    Rgb colour_;
};

// A black screen of 200 × 100 pixels with one canvas at one pixel per unit.
class UiPassTest : public OffscreenTest {
  protected:
    void SetUp() override {
        // Set before the base's SetUp, so that whatever it builds from the size gets 200 × 100.
        width = 200;
        height = 100;
        OffscreenTest::SetUp();
        // With no renderer there is nothing to draw with, and `canvas` stays null.
        if (!renderer) return;
        AddCamera();
        canvas = &engine.CreateObject("Canvas").AddComponent<Canvas>();
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    }

    // An element at (x, y, w, h) pixels from its parent's bottom-left.
    GameObject& Element(ScreenRect at, GameObject* parent = nullptr) {
        GameObject& object = engine.CreateObject("Element", parent ? parent : &canvas->Owner());
        auto& rect = object.AddComponent<UIRect>();
        // With both anchors and the pivot in the bottom-left corner, sizeDelta is the size itself
        // and the anchored position is the corner's offset: {50, 25, 100, 50} under the canvas
        // covers x 50 to 150 and y 25 to 75.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.sizeDelta = {at.width, at.height};
        rect.SetAnchoredPosition({at.x, at.y});
        return object;
    }

    // The image starts without a sprite, so it shows as a plain rectangle of `color` until a test
    // names one.
    Image& AddImage(ScreenRect at, Color color, GameObject* parent = nullptr) {
        auto& image = Element(at, parent).AddComponent<Image>();
        image.color = color;
        return image;
    }

    Canvas* canvas = nullptr;
};

// Red is 1 × 0.5 × 255 = 127.5 and green 0.5 × 0.5 × 255 = 63.75 over black, hence 128 and 64 with
// a tolerance for rounding. The second point, x = 45, lies left of the image's edge at 50.
TEST_F(UiPassTest, ImageWithoutSpriteIsItsColourTimesItsOpacity) {
    Image& image = AddImage({50, 25, 100, 50}, {1, 0.5f, 0, 1});
    image.SetOpacity(0.5f);
    RgbaImage drawn = Draw();
    EXPECT_TRUE(Close(PixelAt(drawn, 100, 50), {128, 64, 0}, 2));
    EXPECT_TRUE(Close(PixelAt(drawn, 45, 50), {0, 0, 0}, 0));
}

TEST_F(UiPassTest, FilledImageShowsOnlyItsFilledPart) {
    struct Case {
        const char* name;
        FillMethod method;
        // The side the fill starts from, whose meaning depends on the method: 0 is the left or the
        // bottom, 1 the right or the top, and for the radial fill 2 is the top.
        int origin;
        bool clockwise;
        float amount;
        // The two points lie on either side of the fill's edge: 0.3 from the left fills x below
        // 30, so 20 is filled and 40 is empty.
        Vector2 filled, empty;  // points in the 100 × 100 image's own pixels
    };
    // In the last case 0.9 of a turn is 324 degrees clockwise from the top, which leaves a wedge
    // of 36 degrees just left of the top. The point {45, 90} is about 7 degrees left of the top as
    // seen from the centre, inside the wedge; {20, 80} is 45 degrees left, already swept.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.3f, {20, 50}, {40, 50}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.3f, {80, 50}, {60, 50}},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.25f, {50, 15}, {50, 35}},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.25f, {50, 85}, {50, 65}},
        // A quarter turn clockwise from the bottom sweeps the lower-left quarter.
        {"radial clockwise", FillMethod::Radial360, 0, true, 0.25f, {20, 30}, {80, 30}},
        {"radial counter-clockwise", FillMethod::Radial360, 0, false, 0.25f, {80, 30}, {20, 30}},
        {"radial from the top, most of it",
         FillMethod::Radial360,
         2,
         true,
         0.9f,
         {20, 80},
         {45, 90}},
    };
    // The fixture's width and the engine's screen change together, so that the image covers the
    // screen exactly and its own pixels are the screen's.
    width = 100;
    Screen::Of(engine).SetSize(100, 100);
    Image& image = AddImage({0, 0, 100, 100}, Color::White());
    image.type = ImageType::Filled;
    // One image serves all cases, so each case sets all four fill values and nothing carries over
    // from the one before.
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        RgbaImage drawn = Draw();
        EXPECT_GT(PixelAt(drawn, int(c.filled.x), int(c.filled.y)).Luma(), 250) << c.name;
        EXPECT_EQ(PixelAt(drawn, int(c.empty.x), int(c.empty.y)).Luma(), 0) << c.name;
    }
}

TEST_F(UiPassTest, NamedSpriteIsDrawnBySourceCrispAtTheSizeShown) {
    auto& sprites = engine.SetService<SpriteSource>(std::make_unique<FrameSprites>());
    Image& image = AddImage({20, 10, 160, 80}, Color::White());
    image.sprite = MakeSprite("frame");
    RgbaImage drawn = Draw();
    // One drawing, at the very size shown: neither a fixed size scaled afterwards nor a second
    // request would give this list.
    EXPECT_EQ(static_cast<FrameSprites&>(sprites).asked,
              (std::vector<std::pair<int, int>>{{160, 80}}));
    EXPECT_GT(PixelAt(drawn, 100, 50).Luma(), 250);
    // The element starts at x = 20, so its transparent border is column 20 and its colour starts
    // at 21. A drawing of half the size, stretched to fit, would have a border two pixels wide and
    // leave 21 dark.
    EXPECT_GT(PixelAt(drawn, 21, 50).Luma(), 250);
    EXPECT_EQ(PixelAt(drawn, 20, 50).Luma(), 0) << "the border is the element's first column";
    EXPECT_GT(PixelAt(drawn, 100, 11).Luma(), 250);
    EXPECT_EQ(PixelAt(drawn, 100, 10).Luma(), 0) << "the border is the element's first row";
}

TEST_F(UiPassTest, SpriteTheSourceCannotDrawIsPlainWithOneErrorLine) {
    struct Case {
        const char* what;
        bool source;
        const char* name;
        // Text that the error line must contain.
        const char* line;
    };
    // In this order: the engine starts without a source.
    const Case cases[] = {
        {"no source at all", false, "frame", "'frame' (no sprite source)"},
        {"a name the source does not know", true, "no such drawing", "no such drawing"},
    };
    for (const Case& c : cases) {
        if (c.source) engine.SetService<SpriteSource>(std::make_unique<FrameSprites>());
        LogCapture log;
        Image& image = AddImage({50, 25, 100, 50}, {0, 1, 0, 1});
        image.sprite = MakeSprite(c.name);
        // Drawn twice, so that the count of one below also shows that the error is not repeated
        // with every frame.
        Draw();
        RgbaImage drawn = Draw();
        EXPECT_TRUE(Close(PixelAt(drawn, 100, 50), {0, 255, 0}, 1)) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error, c.line), 1) << c.what;
        // Hidden so that the next case, which puts its image in the same place, sees only its own.
        image.Owner().SetActive(false);
    }
}

TEST_F(UiPassTest, NewSpriteSourceRedrawsWhatTheOldOneDrew) {
    engine.SetService<SpriteSource>(std::make_unique<FrameSprites>(Rgb{0, 255, 255}));
    Image& image = AddImage({20, 10, 160, 80}, Color::White());
    image.sprite = MakeSprite("frame");
    EXPECT_TRUE(Close(PixelAt(Draw(), 100, 50), {0, 255, 255}, 1));
    // Name and size stay the same, so a drawing kept under these two alone would still show the
    // first source's cyan.
    engine.SetService<SpriteSource>(std::make_unique<FrameSprites>(Rgb{255, 0, 0}));
    EXPECT_TRUE(Close(PixelAt(Draw(), 100, 50), {255, 0, 0}, 1));
}

TEST_F(UiPassTest, ScrollViewClipsWhatLiesUnderIt) {
    GameObject& view = Element({50, 25, 100, 50});
    view.AddComponent<ScrollView>();
    // From the view's corner at (50, 25) the child covers x 10 to 190 and y 5 to 95. The points
    // (30, 50) and (100, 15) are inside the child but outside the view, so only clipping can make
    // them black.
    AddImage({-40, -20, 180, 90}, Color::White(), &view);
    RgbaImage drawn = Draw();
    EXPECT_GT(PixelAt(drawn, 100, 50).Luma(), 250);
    EXPECT_EQ(PixelAt(drawn, 30, 50).Luma(), 0);
    EXPECT_EQ(PixelAt(drawn, 100, 15).Luma(), 0);
}

TEST_F(UiPassTest, PressedButtonLooksPressedUntilReleased) {
    auto& input = engine.System<InputSystem>();
    // The result is not needed: the call is there so that the engine has the event system before
    // the first frame.
    engine.System<UIEventSystem>();
    GameObject& object = Element({50, 25, 100, 50});
    object.AddComponent<Image>();
    object.AddComponent<Button>();
    engine.Frame(1.0 / 60);
    int normal = PixelAt(Draw(), 100, 50).Luma();

    // Feed only hands the event over; the frame after it is what lets the button react before the
    // next drawing.
    input.Feed(InputEvent::PointerDown({100, 50}));
    engine.Frame(1.0 / 60);
    int pressed = PixelAt(Draw(), 100, 50).Luma();
    input.Feed(InputEvent::PointerUp({100, 50}));
    engine.Frame(1.0 / 60);
    int released = PixelAt(Draw(), 100, 50).Luma();

    EXPECT_GT(normal, 250);
    // The pressed look must differ by more than rounding could explain, while the release must
    // bring back the very same value.
    EXPECT_LT(pressed, normal - 30);
    EXPECT_EQ(released, normal);
}

class UiTextTest : public UiPassTest {
  protected:
    void SetUp() override {
        // Checked before the base's SetUp: GTEST_SKIP returns from here, so no screen is made, and
        // the test's body does not run.
        if (FindUiFont(false).empty())
            GTEST_SKIP() << "no DejaVu Sans font here (Debian's fonts-dejavu-core)";
        UiPassTest::SetUp();
    }

    // The bounding box of bright pixels.
    static ScreenRect Ink(const RgbaImage& image) {
        // The box starts inside out, so that the first bright pixel sets all four sides; x1 still
        // at -1 afterwards means there was none.
        int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (PixelAt(image, x, y).Luma() > 128) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        if (x1 < 0) return {};
        // Both ends are part of the box, hence the + 1: bright columns 10 to 19 are 10 wide.
        return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    }
};

TEST_F(UiTextTest, TextSitsInItsRectangleAsAligned) {
    struct Case {
        TextAnchor alignment;
        // The side of the box the text must lie on; not read for the centred case, which has its
        // own checks.
        bool left, bottom;
    };
    const Case cases[] = {{TextAnchor::UpperLeft, true, false},
                          {TextAnchor::LowerRight, false, true},
                          {TextAnchor::MiddleCenter, false, false}};
    GameObject& box = Element({10, 10, 180, 80});
    auto& text = box.AddComponent<Text>();
    text.text = "Mm";
    text.fontSize = 20;
    for (const Case& c : cases) {
        text.alignment = c.alignment;
        ScreenRect ink = Ink(Draw());
        // Without ink the position checks below would say nothing about alignment.
        ASSERT_GT(ink.width, 10) << int(c.alignment);
        EXPECT_GE(ink.x, 10);
        EXPECT_LE(ink.x + ink.width, 190);
        EXPECT_GE(ink.y, 10);
        EXPECT_LE(ink.y + ink.height, 90);
        if (c.alignment == TextAnchor::MiddleCenter) {
            // The tolerances are there because the ink of "Mm" need not lie in the exact middle of
            // its line.
            EXPECT_NEAR(ink.Center().x, 100, 4);
            EXPECT_NEAR(ink.Center().y, 50, 6);
            continue;
        }
        EXPECT_EQ(ink.x < 60, c.left) << int(c.alignment);
        EXPECT_EQ(ink.y < 40, c.bottom) << int(c.alignment);
    }
}

TEST_F(UiTextTest, TextScalesWithTheCanvasAndWrapsToItsWidth) {
    GameObject& box = Element({5, 5, 90, 45});
    auto& text = box.AddComponent<Text>();
    text.text = "Mm";
    text.fontSize = 12;
    text.alignment = TextAnchor::LowerLeft;
    float small = Ink(Draw()).height;
    // At factor 2 the box covers x 10 to 190 and y 10 to 100, still on the screen, so the larger
    // text is not cut off.
    canvas->scaleFactor = 2;
    float twice = Ink(Draw()).height;
    EXPECT_NEAR(twice, small * 2, 3);

    canvas->scaleFactor = 1;
    // At factor 1 the box again starts at x = 5, so its right side is now at 185.
    box.GetComponent<UIRect>()->sizeDelta = {180, 80};
    text.text = "wrap wrap wrap wrap wrap wrap wrap wrap";
    text.fontSize = 14;
    ScreenRect wrapped = Ink(Draw());
    EXPECT_LE(wrapped.x + wrapped.width, 185);
    EXPECT_GT(wrapped.height, 20) << "more than one line";
    text.wrap = false;
    ScreenRect oneLine = Ink(Draw());
    EXPECT_LT(oneLine.height, 16);
    // Wider than the box's 180. The screen ends at 200, so the limit could not be much higher.
    EXPECT_GT(oneLine.width, 180) << "running past the side";
}

TEST_F(UiTextTest, FocusedFieldShowsACaretAfterItsText) {
    engine.System<UIEventSystem>();
    GameObject& fieldObject = Element({10, 30, 180, 40});
    auto& field = fieldObject.AddComponent<InputField>();
    GameObject& label = Element({0, 0, 180, 40}, &fieldObject);
    auto& text = label.AddComponent<Text>();
    text.fontSize = 20;
    text.alignment = TextAnchor::MiddleLeft;
    // The field shows its text through this label, so SetText below changes what is drawn.
    field.textComponent = Ref<Text>(&text);
    engine.Frame(1.0 / 60);
    field.SetText("ab");
    float withoutCaret = Ink(Draw()).width;
    engine.System<UIEventSystem>().SetFocus(&field);
    // The caret shows in the first half of every real second.
    engine.Frame(1.0 / 60);
    float withCaret = Ink(Draw()).width;
    // The caret stands to the right of "ab" and so widens the ink's box.
    EXPECT_GT(withCaret, withoutCaret);
}

TEST_F(UiTextTest, NoticeLiesOnABandAlongTheBottomOverTheGamesUi) {
    AddImage({0, 0, 200, 100}, {0, 0, 1, 1});  // the game's UI, blue all over
    RgbaImage without = Draw();
    renderer->ShowNotice("Progress will not be kept");
    RgbaImage with = Draw();
    // Ink finds the notice's letters only as long as the blue and the band both stay at a Luma of
    // 128 or less.
    ScreenRect ink = Ink(with);
    ASSERT_GT(ink.width, 60) << "the notice's text shows";
    EXPECT_NEAR(ink.Center().x, 100, 4);
    EXPECT_LT(ink.y + ink.height, 35) << "along the bottom";
    // A point near the bottom-left corner, beside the centred text. The blue beneath has no red,
    // so red can exceed blue here only if the band covers it.
    Rgb band = PixelAt(with, 2, 1);
    EXPECT_GT(band.r, band.b + 50) << "a band of its own under the text, over the blue";
    EXPECT_TRUE(Close(PixelAt(with, 100, 90), PixelAt(without, 100, 90), 0)) << "above it";

    // An empty notice takes the band away too: the corner is again exactly as in the first
    // drawing.
    renderer->ShowNotice("");
    EXPECT_TRUE(Close(PixelAt(Draw(), 2, 1), PixelAt(without, 2, 1), 0)) << "removed";
}

}  // namespace
}  // namespace engine::testing
