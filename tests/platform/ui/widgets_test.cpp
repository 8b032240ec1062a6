/*
 * Checks the widgets in two ways. Some tests call setters on a component in a bare Engine and read
 * the value back; the others build a UIScene, feed pointer, key or wheel events, run frames with
 * Step, and then read widget state, recorded callbacks and click counts. Fed events count only
 * after a frame has run, so a Step stands between a feed and its checks. Several tests also ask
 * Input whether the game saw the press, since a press that a widget takes must not reach it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/tween/easing.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "platform/ui/widget_fields.h"
#include "ui_scene.h"

using namespace engine;

// Adding 0.1f ten times in float ends at about 1.0000001, so the last SetFillAmount goes over the
// top and the clamp brings it back to exactly 1. Without the clamp the equality below would fail.
TEST(Image, FillAmountIsClampedSoTenTenthsMakeExactlyOne) {
    Engine engine;
    Image& image = engine.CreateObject("healthBar").AddComponent<Image>();
    image.SetFillAmount(0);
    for (int i = 0; i < 10; ++i) image.SetFillAmount(image.FillAmount() + 0.1f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    EXPECT_GT(0.1f * 10 + 0.0f, 0.99f);  // the plain float sum is not exactly 1

    // What is stored and what must be read back, for fill and opacity alike: -0.5 gives 0, 2 gives
    // 1, 0.25 stays. NaN has to become 0, which a clamp built from plain comparisons can miss
    // because each comparison with NaN is false.
    struct Case {
        float set, read;
    };
    for (Case c : {Case{-0.5f, 0}, Case{2, 1}, Case{0.25f, 0.25f},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0},
                   Case{std::numeric_limits<float>::infinity(), 1}}) {
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.FillAmount(), c.read) << "fill set to " << c.set;
        image.SetOpacity(c.set);
        EXPECT_EQ(image.Opacity(), c.read) << "opacity set to " << c.set;
    }
}

// OutBack runs past its target before it settles, so the raw tween value exceeds 1 on the way and
// the range must hold in each frame. The tween lasts 0.25 s, or 15 frames; the 30 frames run here
// leave it finished before the last check.
TEST(Image, OvershootingFillTweenStaysInRangeAndEndsFull) {
    Engine engine;
    Image& image = engine.CreateObject("MainMenuBtn").AddComponent<Image>();
    image.SetFillAmount(0);
    Tween::Fill(image, image, 1, 0.25f).SetEase(Ease::OutBack);
    for (int i = 0; i < 30; ++i) {
        engine.Frame(1.0 / 60);
        EXPECT_GE(image.FillAmount(), 0);
        EXPECT_LE(image.FillAmount(), 1);
    }
    EXPECT_EQ(image.FillAmount(), 1.0f);
}

// The track spans x 100 to 500, so a pointer at x reads (x - 100) / 400: 200 gives 0.25, 400 gives
// 0.75, and 900 is held at 1. Height doesn't matter once the drag has begun. The release at the
// same x adds no fourth change.
TEST(Slider, DragSetsTheValueAlongItsRectangle) {
    UIScene s;
    GameObject& object = s.Element("SensSlider", {100, 100, 400, 40});
    Slider& slider = object.AddComponent<Slider>();
    GameObject& fill = s.Element("Fill", {0, 0, 0, 0}, &object);
    slider.fillRect = Ref<UIRect>(fill.GetComponent<UIRect>());
    std::vector<float> changes;
    slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    s.input.Feed(InputEvent::PointerDown({200, 120}));
    s.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the slider takes the press";
    s.input.Feed(InputEvent::PointerMove({400, 300}));  // off the slider, still dragging
    s.Step();
    s.input.Feed(InputEvent::PointerMove({900, 120}));
    s.Step();
    s.input.Feed(InputEvent::PointerUp({900, 120}));
    s.Step();
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    // The slider shows its value through the fill's right anchor, so a full slider puts it at 1.
    EXPECT_EQ(fill.GetComponent<UIRect>()->anchorMax.x, 1.0f);

    slider.SetRange(0, 10);
    slider.SetWholeNumbers(true);
    // Cleared after the range and rounding are set, so the list holds just what the three setters
    // below report.
    changes.clear();
    slider.SetNormalizedValue(0.33f);
    EXPECT_EQ(slider.Value(), 3);
    // 3.2 rounds to the 3 already held and NaN is ignored, so neither call reports a change.
    slider.SetValue(3.2f);
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(changes, (std::vector<float>{3})) << "1 fits the new range; then 3.3 rounded";
    EXPECT_EQ(slider.Value(), 3);
}

TEST(Slider, FillAndHandleStayInsideTheTrackAtEveryValue) {
    // A 400 x 40 track with round ends (radius 20), a fill 24 high along its middle and a
    // 40 knob, as the settings panel lays them out.
    UIScene s;
    GameObject& track = s.Element("SensSlider", {100, 100, 400, 40});
    Slider& slider = track.AddComponent<Slider>();
    // Keeps the knob's centre 20 from both ends, which leaves it 400 - 2 * 20 = 360 units of
    // travel, from x 120 to 480.
    slider.endInset = 20;
    // Anchors a part to the middle of the track's left edge, with no stretch, so `size` is its
    // true size before the slider lays it out. The 24-high fill then starts at y 120 - 12 = 108.
    auto across = [&](const char* name, Vector2 size) -> UIRect& {
        auto& rect = s.engine.CreateObject(name, &track).AddComponent<UIRect>();
        rect.SetAnchors({0, 0.5f}, {0, 0.5f});
        rect.sizeDelta = size;
        return rect;
    };
    UIRect& fill = across("Fill", {0, 24});
    UIRect& knob = across("Handle", {40, 40});
    slider.fillRect = Ref<UIRect>(fill);
    slider.handleRect = Ref<UIRect>(knob);

    struct Case {
        SliderDirection direction;
        float value;
    };
    const Case cases[] = {
        {SliderDirection::LeftToRight, 0},    {SliderDirection::LeftToRight, 0.3f},
        {SliderDirection::LeftToRight, 1},    {SliderDirection::RightToLeft, 0},
        {SliderDirection::RightToLeft, 0.3f}, {SliderDirection::RightToLeft, 1}};
    for (const Case& c : cases) {
        bool reversed = c.direction == SliderDirection::RightToLeft;
        SCOPED_TRACE(std::string(reversed ? "right to left" : "left to right") + " at " +
                     std::to_string(c.value));
        // The direction changes between cases on the same slider, so nothing laid out for the
        // previous direction may linger in the rectangles read below.
        slider.direction = c.direction;
        slider.SetValue(c.value);
        ScreenRect f = *fill.ScreenRectangle(), k = *knob.ScreenRectangle();

        // Across: the fill keeps its height in the track's middle; the knob its size.
        EXPECT_FLOAT_EQ(f.y, 108);
        EXPECT_FLOAT_EQ(f.height, 24);
        EXPECT_FLOAT_EQ(k.Center().y, 120);
        EXPECT_FLOAT_EQ(k.height, 40);
        // Along: the knob's centre between the round ends' centres, and the fill from the
        // track's start to 20 past the knob's centre: never shorter than it is thick, so its
        // round start lies inside the track's.
        float t = reversed ? 1 - c.value : c.value;
        // For 0.3 the centre is at 120 + 360 * 0.3 = 228 from left to right, and at 120 + 360 *
        // 0.7 = 372 reversed. The fill then spans 100 to 248, or 352 to 500.
        EXPECT_NEAR(k.Center().x, 120 + 360 * t, 1e-3);
        EXPECT_NEAR(reversed ? f.x + f.width : f.x, reversed ? 500 : 100, 1e-3);
        EXPECT_NEAR(reversed ? f.x : f.x + f.width, k.Center().x + (reversed ? -20 : 20), 1e-3);
        // The tightest case is value 0, where the fill is still 40 wide against a height of 24.
        EXPECT_GE(f.width, f.height);

        // A press on the knob's centre reads the value it shows.
        s.input.Feed(InputEvent::PointerDown(k.Center()));
        // The release below is fed in a later frame and ends the drag, so the next case starts
        // with no button held.
        s.Step();
        s.input.Feed(InputEvent::PointerUp(k.Center()));
        s.Step();
        EXPECT_NEAR(slider.Value(), c.value, 1e-4);
    }
}

TEST(InputField, CharacterLimitCountsCharactersNotBytes) {
    struct Case {
        const char* name;
        int limit;
        const char* before;
        const char* typed;
        const char* after;
        bool warned;
    };
    // A cut at the limit is silent, while dropped bytes or control characters log a warning.
    // "h\xc3\xa9llo" is five characters in six bytes and fits a limit of 5; a limit of 0 means
    // none. The invalid row holds a byte that UTF-8 never uses and a lead byte with nothing after
    // it. Its literal is split because a hex escape takes in each hex digit that follows, and b is
    // one.
    const Case cases[] = {
        {"cut at the limit", 5, "", "Hello world", "Hello", false},
        {"accents count once", 5, "", "h\xc3\xa9llo w\xc3\xb6rld", "h\xc3\xa9llo", false},
        {"three-byte characters", 3, "", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x83\x86",
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", false},
        {"adds to what is there", 5, "abc", "defg", "abcde", false},
        {"full field takes nothing", 3, "abc", "d", "abc", false},
        {"no limit", 0, "", "a rather long player name", "a rather long player name", false},
        {"invalid bytes dropped", 0, "",
         "a\xff"
         "b\xc3",
         "ab", true},
        {"control characters dropped", 0, "", "a\nb\tc", "abc", true},
        {"overlong encoding dropped", 0, "",
         "\xc0\xaf"
         "x",
         "x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        // A fresh capture for each case, so a warning from one row can't satisfy the next.
        LogCapture log;
        InputField& field = engine.CreateObject("InputField").AddComponent<InputField>();
        field.characterLimit = c.limit;
        field.SetText(c.before);
        field.Insert(c.typed);
        EXPECT_EQ(field.GetText(), c.after);
        // Insert leaves the caret after the new text, and both sides count characters, so accented
        // text agrees too.
        EXPECT_EQ(field.CaretPosition(), field.Length());
        EXPECT_EQ(log.Count(LogLevel::Warning, "dropped") > 0, c.warned);
    }
}

// Follows one field through its life: typing without focus, a press that focuses it, editing, an
// end by Return, an end by a press elsewhere, and hiding. `changes` and `ends` gather the
// callbacks over the whole test, so later checks count on the earlier steps.
TEST(InputField, PressFocusesTypingEditsAndLeavingEndsTheEdit) {
    UIScene s;
    GameObject& object = s.Element("NameField", {100, 100, 400, 60});
    object.AddComponent<Image>();
    InputField& field = object.AddComponent<InputField>();
    GameObject& label = s.Element("InputText", {0, 0, 400, 60}, &object);
    field.textComponent = Ref<Text>(label.AddComponent<Text>());
    GameObject& hint = s.Element("Placeholder", {0, 0, 400, 60}, &object);
    field.placeholder = Ref<Graphic>(hint.AddComponent<Text>());
    field.characterLimit = 8;
    std::vector<std::string> changes, ends;
    field.onValueChanged.AddListener([&](std::string t) { changes.push_back(t); });
    field.onEndEdit.AddListener([&](std::string t) { ends.push_back(t); });

    s.ui.TypeText("lost");  // nothing is focused yet
    s.input.Feed(InputEvent::PointerDown({150, 130}));
    s.input.Feed(InputEvent::PointerUp({150, 130}));
    s.Step();
    EXPECT_TRUE(field.Focused());
    EXPECT_EQ(field.GetText(), "");
    EXPECT_TRUE(hint.ActiveSelf());

    s.ui.TypeText("Zo");
    // The limit of 8 leaves room for six characters after "Zo": the accented letter, the space and
    // "play". The two calls are reported as two changes although one frame follows them.
    s.ui.TypeText("\xc3\xab player");
    s.Step();
    EXPECT_EQ(field.GetText(), "Zo\xc3\xab play");
    EXPECT_EQ(label.GetComponent<Text>()->text, "Zo\xc3\xab play");
    EXPECT_FALSE(hint.ActiveSelf());
    // The caret stands at 8 after typing. Left moves it to 7, and Backspace removes the "a" before
    // it, which leaves it at 6.
    s.input.Feed(InputEvent::KeyDown("Left"));
    s.Step();
    s.input.Feed(InputEvent::KeyDown("Backspace"));
    s.Step();
    EXPECT_EQ(field.GetText(), "Zo\xc3\xab ply");
    EXPECT_EQ(field.CaretPosition(), 6);

    s.input.Feed(InputEvent::KeyDown("Return"));
    s.Step();
    EXPECT_FALSE(field.Focused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Zo\xc3\xab ply"}));

    // Focused again, then a press elsewhere ends the edit (and reaches the game).
    s.input.Feed(InputEvent::PointerDown({150, 130}));
    s.input.Feed(InputEvent::PointerUp({150, 130}));
    s.Step();
    s.Step();
    EXPECT_TRUE(field.Focused());
    s.input.Feed(InputEvent::PointerDown({900, 500}));
    s.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(field.Focused());
    EXPECT_EQ(ends.size(), 2u);
    // Three entries, one for each edit: focusing, moving the caret and ending the edit report no
    // change.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zo", "Zo\xc3\xab play", "Zo\xc3\xab ply"}));

    // Hiding the focused field drops the focus without an end of edit; typing goes nowhere.
    s.input.Feed(InputEvent::PointerUp({900, 500}));
    s.input.Feed(InputEvent::PointerDown({150, 130}));
    s.input.Feed(InputEvent::PointerUp({150, 130}));
    s.Step();
    s.Step();
    s.Step();
    ASSERT_EQ(s.ui.FocusedField(), &field);
    // Both calls come before the next frame, so the focus must go at the moment of hiding; a check
    // made once a frame would find the object active again.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_FALSE(field.Focused());
    EXPECT_EQ(s.ui.FocusedField(), nullptr);
    s.ui.TypeText("x");
    s.Step();
    EXPECT_EQ(field.GetText(), "Zo\xc3\xab ply");
    EXPECT_EQ(ends.size(), 2u);
}

// A view of 300×200 at (100, 100) over a list of ten 100-unit rows of buttons, top first.
struct ScrollScene : UIScene {
    ScrollView* view = nullptr;
    UIRect* content = nullptr;
    // The buttons' listeners hold references into this array, so a scene must stay where it was
    // built and not be copied or moved.
    int clicks[10] = {};

    ScrollScene() {
        GameObject& viewObject = Element("LeaderBoard", {100, 100, 300, 200});
        view = &viewObject.AddComponent<ScrollView>();
        GameObject& list = engine.CreateObject("Parent", &viewObject);
        content = &list.AddComponent<UIRect>();
        // Pinned to the view's top edge and stretched over its width: a sizeDelta of 0 across
        // means 300 wide, and the pivot at the top makes the 1000 units hang down. Row 1 sits at y
        // 900 to 1000 within the list, and row 10 at 0 to 100.
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1000};
        view->content = Ref<UIRect>(content);
        for (int i = 0; i < 10; ++i)
            AddButton("Row" + std::to_string(i + 1), {0, 900.0f - 100 * i, 300, 100}, clicks[i],
                      &list);
    }
    void Tap(Vector2 at) {
        // Press and release are fed together, and two frames pass so that the click has been
        // counted when the caller looks.
        input.Feed(InputEvent::PointerDown(at));
        input.Feed(InputEvent::PointerUp(at));
        Step();
        Step();
    }
};

TEST(ScrollView, ClipsPressesToTheViewAndScrollsByDragAndWheel) {
    ScrollScene s;
    EXPECT_NEAR(s.view->NormalizedPosition().y, 1, 1e-5) << "the list starts at its top";

    // Row 2 is in view; row 3 lies below the view's bottom edge.
    s.Tap({250, 150});
    // At the start the list's top is at screen y 300, so row 1 covers 200 to 300, row 2 covers 100
    // to 200, and row 3 covers 0 to 100, under the view.
    EXPECT_EQ(s.clicks[1], 1);
    s.input.Feed(InputEvent::PointerDown({250, 50}));
    s.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "a clipped row takes no press";
    s.input.Feed(InputEvent::PointerUp({250, 50}));
    s.Step();
    EXPECT_EQ(s.clicks[2], 0);

    // A drag that starts on a row scrolls the list instead of clicking the row.
    s.input.Feed(InputEvent::PointerDown({250, 150}));
    s.Step();
    s.input.Feed(InputEvent::PointerMove({250, 230}));
    s.Step();
    s.input.Feed(InputEvent::PointerUp({250, 230}));
    s.Step();
    EXPECT_EQ(s.clicks[1], 1);
    // The list is 1000 high in a view of 200, so 800 units can scroll. Dragging up by 80 moves the
    // position from 1 to 0.9.
    EXPECT_NEAR(s.view->NormalizedPosition().y, 1 - 80.0f / 800, 1e-5);

    // The wheel over the view: down moves on through the list, up stops at its top.
    s.input.Feed(InputEvent::PointerMove({250, 200}));
    s.input.Feed(InputEvent::Scroll(-2));
    s.Step();
    // Two wheel steps add 40 units to the 80 already scrolled, which gives 0.85.
    EXPECT_NEAR(s.view->NormalizedPosition().y, 1 - 120.0f / 800, 1e-5);
    s.input.Feed(InputEvent::Scroll(100));
    s.Step();
    EXPECT_NEAR(s.view->NormalizedPosition().y, 1, 1e-5);

    // The bottom of the list: the last row is in view and pressable, the first clipped.
    s.view->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(s.view->NormalizedPosition().y, 0, 1e-5);
    // At position 0 the list's bottom edge rests on the view's bottom at y 100, so row 10 covers
    // 100 to 200, where the tap lands.
    EXPECT_NEAR(ScreenRectOf(s.content->Owner())->y, 100, 1e-3);
    s.Tap({250, 150});
    EXPECT_EQ(s.clicks[9], 1);
    s.Tap({250, 350});
    EXPECT_EQ(s.clicks[0], 0);
}

TEST(WidgetFields, DumpNamesEachWidgetsValue) {
    UIScene s;
    GameObject& label = s.Element("Cashtxt", {0, 0, 100, 20});
    label.AddComponent<Text>().text = "120";
    GameObject& bar = s.Element("healthBar", {0, 0, 100, 20});
    bar.AddComponent<Image>().SetFillAmount(0.3f);
    int clicks = 0;
    Button& button = s.AddButton("LeaderboardButton", {0, 0, 100, 20}, clicks);
    button.interactable = false;

    // Flattens the fields to "name=value" in the order WidgetFields gives them, so one comparison
    // checks names, values and order. Floats go through std::to_string, hence six decimals.
    auto fields = [](const GameObject& o) {
        std::vector<std::string> out;
        for (const WidgetField& f : WidgetFields(o)) {
            std::string value;
            if (auto* t = std::get_if<std::string>(&f.value)) value = *t;
            if (auto* n = std::get_if<float>(&f.value)) value = std::to_string(*n);
            if (auto* b = std::get_if<bool>(&f.value)) value = *b ? "true" : "false";
            out.push_back(f.name + "=" + value);
        }
        return out;
    };
    EXPECT_EQ(fields(label), (std::vector<std::string>{"text=120"}));
    EXPECT_EQ(fields(bar), (std::vector<std::string>{"fill=" + std::to_string(0.3f)}));
    // A button made by AddButton has an image too, so its fill comes first and the clickable state
    // last.
    EXPECT_EQ(fields(button.Owner()),
              (std::vector<std::string>{"fill=1.000000", "clickable=false"}));
    button.interactable = true;
    EXPECT_EQ(fields(button.Owner()).back(), "clickable=true");
    // The button is still interactable here; an inactive object alone makes it not clickable.
    button.Owner().SetActive(false);
    EXPECT_EQ(fields(button.Owner()).back(), "clickable=false");
    EXPECT_EQ(WidgetText(label), "120");
    EXPECT_FALSE(WidgetText(bar).has_value());
}
