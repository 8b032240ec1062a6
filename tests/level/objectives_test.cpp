/*
 * Checks the parts of a level that run by themselves: the objective typed letter by letter, the
 * hint arrow bobbing between its marker and a point, and the shape count that completes the level.
 * Each test adds components to a LevelScene and moves time with Run or single frames. The time
 * scale tells the clocks apart: typing, the countdown and the wait before completion stand still
 * at scale 0, while the arrow goes on. The last test puts them all into one scene and pauses it
 * halfway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/HelpManager.h"
#include "level/ObjectiveHandler.h"
#include "level/ShapesMeshHandler.h"
#include "level_scene.h"
#include "platform/core/log.h"

using namespace level_test;

namespace {

// With a two-byte letter, so typing must keep UTF-8 sequences whole.
const std::string kObjective = "Zerstöre die Formen";

ObjectiveHandler& AddObjective(LevelScene& s) {
    GameObject& object = s.engine.CreateObject("ObjectiveHandler");
    ObjectiveHandler& objective = object.AddComponent<ObjectiveHandler>();
    objective.ObjectiveDescriptions = {"first level", kObjective};
    objective._text = Ref<Text>(s.engine.CreateObject("ObjectiveText").AddComponent<Text>());
    // The objective has 19 letters and the first appears at once, so the other 18 take about 1.8 s
    // of game time.
    objective.letterPause = 0.1f;
    return objective;
}

void Press(LevelScene& s) {
    s.input.Feed(InputEvent::PointerDown({50, 50}));
    s.input.Feed(InputEvent::PointerUp({50, 50}));
    // The frames let the components handle the press before the caller looks at the result.
    s.Run(2 * kFrame);
}

// Typed so far: a prefix of the objective that ends on a whole letter.
void ExpectWholeLetterPrefix(const std::string& typed) {
    // A failed ASSERT leaves only this helper, not the calling test. It keeps a text that is too
    // long away from the checks below.
    ASSERT_LE(typed.size(), kObjective.size());
    EXPECT_EQ(kObjective.compare(0, typed.size(), typed), 0) << typed;
    if (typed.size() < kObjective.size()) {
        // A UTF-8 continuation byte has the form 10xxxxxx, so the byte after the prefix must not
        // be one. If typing stopped inside the "ö" (C3 B6), the next byte would be B6, and B6 & C0
        // is 80, which fails.
        EXPECT_NE(static_cast<unsigned char>(kObjective[typed.size()]) & 0xC0, 0x80) << typed;
    }
}

// The pointers don't own the shapes, which belong to the engine; tests use them to switch shapes
// off later.
std::vector<GameObject*> AddShapes(LevelScene& s, int count) {
    std::vector<GameObject*> shapes;
    for (int i = 1; i <= count; ++i) {
        GameObject& shape = s.engine.CreateObject("Shape" + std::to_string(i));
        shape.SetTag("shape");
        shapes.push_back(&shape);
    }
    return shapes;
}

}  // namespace

TEST(Objective, OnlyTheFirstPressOfTheSceneShowsTheObjectiveWhole) {
    struct Case {
        const char* name;
        bool pressBeforePanelOpens;
        bool secondPressShowsWhole;
    };
    for (const Case& c : {Case{"press before the panel opens uses the skip up", true, false},
                          Case{"first press while typing shows it whole", false, true}}) {
        SCOPED_TRACE(c.name);
        LevelScene s(2);
        ObjectiveHandler& objective = AddObjective(s);
        s.engine.Frame(kFrame);
        if (c.pressBeforePanelOpens) {
            // The press is used up although there is no text to complete yet: check turns true,
            // and the press during typing then skips nothing.
            Press(s);
            EXPECT_TRUE(objective.check);
        }
        objective.WriteText(kObjective);  // as the HUD does once the panel has popped in
        // WriteText puts out the first letter itself, before another frame runs.
        EXPECT_EQ(objective._text->text, "Z");
        // After half a second about six of the 19 letters are out, so the press falls in the
        // middle of the typing.
        s.Run(0.5);
        Press(s);
        EXPECT_TRUE(objective.check);
        if (c.secondPressShowsWhole) {
            EXPECT_EQ(objective._text->text, kObjective);
            // Longer than the whole typing takes, so a routine still writing after the skip would
            // change the text.
            s.Run(3);
            EXPECT_EQ(objective._text->text, kObjective);
            continue;
        }
        std::string typed = objective._text->text;
        EXPECT_LT(typed.size(), kObjective.size());
        // The limit of 10 s ends the loop if typing stalls; the comparison after it then fails
        // instead of the test hanging.
        while (objective._text->text.size() < kObjective.size() && s.Now() < 10) {
            s.engine.Frame(kFrame);
            ExpectWholeLetterPrefix(objective._text->text);
        }
        EXPECT_EQ(objective._text->text, kObjective);
    }
}

TEST(HintArrow, TakesTheLevelMarkerPoseAndBobsToItsPointInRealTime) {
    LevelScene s(2);
    GameObject& arrow = s.engine.CreateObject("Arrow");
    arrow.SetActive(false);
    GameObject& marker1 = s.engine.CreateObject("HelpTransforms1");
    GameObject& marker2 = s.engine.CreateObject("HelpTransforms2");
    marker2.SetLocalPosition({1, 2, 3});
    marker2.SetLocalEulerAngles({0, 90, 0});
    HelpManager& help = s.engine.CreateObject("HelpManager").AddComponent<HelpManager>();
    help.Arrow = Ref<GameObject>(arrow);
    help.HelpTransforms = {Ref<GameObject>(marker1), Ref<GameObject>(marker2)};
    // The second point differs from marker 2 only in y, 5 against 2, so the arrow moves straight
    // up and down. The first entry belongs to another level and would put the arrow somewhere else
    // entirely.
    help.ArrowPostion = {{9, 9, 9}, {1, 5, 3}};
    // With game time stopped, the movement below can only come from real time.
    s.SetScale(0);

    s.engine.Frame(kFrame);
    ASSERT_TRUE(arrow.ActiveSelf());
    EXPECT_LT(Distance(arrow.Position(), {1, 2, 3}), 1e-4f);
    EXPECT_LT(Angle(arrow.LocalRotation(), marker2.LocalRotation()), 0.01f);
    // Half a second up and half a second back make a cycle of one second. A quarter into the next
    // one the arrow is rising again; the last check asks only for more than 2.5, so it does not
    // pin down the curve.
    s.Run(0.5);
    EXPECT_LT(Distance(arrow.Position(), {1, 5, 3}), 0.05f);
    s.Run(0.5);
    EXPECT_LT(Distance(arrow.Position(), {1, 2, 3}), 0.05f);
    s.Run(0.25);
    EXPECT_GT(arrow.Position().y, 2.5f);
}

TEST(ShapeGoal, CompletesOnceThreeGameSecondsAfterAtMostOneShapeIsLeft) {
    struct Case {
        int left;
        bool completes;
    };
    for (const Case& c : {Case{1, true}, Case{0, true}, Case{2, false}}) {
        SCOPED_TRACE(c.left);
        LogCapture log;
        LevelScene s;
        std::vector<GameObject*> shapes = AddShapes(s, 4);
        ShapesMeshHandler& goal = s.engine.CreateObject("Planet").AddComponent<ShapesMeshHandler>();
        s.Run(1);
        EXPECT_EQ(goal.MeshesCount, 4);
        // Hides the shapes from index left onwards: 1 keeps shapes[0] and hides three, 0 hides all
        // four.
        for (size_t i = static_cast<size_t>(c.left); i < shapes.size(); ++i)
            shapes[i]->SetActive(false);
        // Stops just short of the 3 s wait; the 0.25 s further down carry it past the end.
        s.Run(2.9);
        EXPECT_EQ(goal.MeshesCount, c.left);
        EXPECT_EQ(goal.Complete, c.completes) << "decided at once";
        EXPECT_FALSE(s.hud->LevelCompletePannel->ActiveSelf());
        s.Run(0.25);
        EXPECT_EQ(s.hud->LevelCompletePannel->ActiveSelf(), c.completes);
        // Gives a second completion time to appear; the log counts would then be 2.
        s.Run(10);
        EXPECT_EQ(log.Count("level Complete"), c.completes ? 1 : 0);
        EXPECT_EQ(log.Count("LEVEL COMPLETE"), c.completes ? 1 : 0);  // the HUD's step, once
        EXPECT_EQ(s.hud->LevelCompletePannel->ActiveSelf(), c.completes);
    }
}

TEST(Pause, FreezesCountdownTypingAndShapeWaitWhileTheHintArrowMoves) {
    LevelScene s(2);
    TimerScript& timer = s.AddCountdown();
    ObjectiveHandler& objective = AddObjective(s);
    // A single shape is already within the limit, so the goal decides as soon as it has counted,
    // and its wait is running when the pause begins.
    AddShapes(s, 1);
    ShapesMeshHandler& goal = s.engine.CreateObject("Planet").AddComponent<ShapesMeshHandler>();
    GameObject& arrow = s.engine.CreateObject("Arrow");
    GameObject& marker = s.engine.CreateObject("HelpTransforms2");
    HelpManager& help = s.engine.CreateObject("HelpManager").AddComponent<HelpManager>();
    help.Arrow = Ref<GameObject>(arrow);
    help.HelpTransforms = {Ref<GameObject>(marker), Ref<GameObject>(marker)};
    help.ArrowPostion = {{0, 4, 0}, {0, 4, 0}};

    s.engine.Frame(kFrame);
    objective.WriteText(kObjective);
    s.Run(1.5);  // mid-tick: a tick due at the pause still starts (and shows) in its frame
    s.SetScale(0);
    std::string shown = timer.text->text;
    std::string typed = objective._text->text;
    ASSERT_FALSE(typed.empty());
    std::vector<float> arrowHeights;
    // Samples 0.125 s apart divide the one-second cycle into eighths. The pause begins about 1.5 s
    // in, at a turning point, so turns fall on samples and not midway between two, where
    // neighbours would have equal heights.
    for (int i = 0; i < 10; ++i) {
        s.Run(0.125);
        arrowHeights.push_back(arrow.Position().y);
    }
    // Long enough to finish both the typing and the shape wait if the pause did not hold them.
    s.Run(10);
    EXPECT_EQ(timer.text->text, shown);
    EXPECT_EQ(objective._text->text, typed);
    EXPECT_TRUE(goal.Complete) << "the shapes decided the level before the pause";
    GameObject& completePanel = *s.hud->LevelCompletePannel;
    EXPECT_FALSE(completePanel.ActiveSelf());
    for (size_t i = 1; i < arrowHeights.size(); ++i)
        EXPECT_NE(arrowHeights[i], arrowHeights[i - 1]) << i;

    s.SetScale(1);
    // About 1.5 s of the 3 s wait passed before the pause, so 0.75 s more is too little, and the 2
    // s after that are enough.
    s.Run(0.75);
    EXPECT_FALSE(completePanel.ActiveSelf());
    EXPECT_GT(objective._text->text.size(), typed.size());
    EXPECT_NE(timer.text->text, shown);
    s.Run(2);
    EXPECT_TRUE(completePanel.ActiveSelf());
    EXPECT_EQ(s.timesUp, 0);
}
