#include <gtest/gtest.h>

#include "level/FadeIn.h"
#include "level/eyeOpener.h"
#include "level_scene.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"

using namespace level_test;

TEST(OpeningEye, TakesTenRealSecondsAtAnyTimeScaleThenHidesItself) {
    for (float scale : {0.0f, 0.5f, 1.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        Engine engine;
        engine.GetClock().SetScale(scale);
        GameObject& eye = engine.CreateObject("Eye");
        eye.AddComponent<eyeOpener>();
        auto runTo = [&](double realSeconds) {
            while (engine.GetClock().RealTime() < realSeconds) engine.Frame(kFrame);
        };
        runTo(2);
        EXPECT_NEAR(eye.LocalScale().x, 2.5f, 0.05f);
        runTo(4);
        EXPECT_NEAR(eye.LocalScale().x, 1.0f, 0.05f);
        runTo(9.9);
        EXPECT_TRUE(eye.ActiveSelf());
        EXPECT_GT(eye.LocalScale().x, 14.0f);
        runTo(10 + 4 * kFrame);
        EXPECT_FALSE(eye.ActiveSelf());
        EXPECT_EQ(eye.LocalScale().x, 15.0f);
    }
}

// A hold under the fade's 2 s: the fade-out cuts the fade-in short, jumping to full first.
// The fades run in game time and the waits in real time, so at scale 0 the image goes while
// still fully covering.
TEST(Fade, HoldUnderTwoSecondsJumpsToFullThenFallsAndHidesOnRealTime) {
    struct Case {
        float scale;
        float lowestBeforeHold;
        float highestBeforeHold;
        float atHide;
    };
    for (const Case& c : {Case{1, 0.6f, 0.99f, 0}, Case{0, 0, 0, 1}}) {
        SCOPED_TRACE(c.scale);
        LogCapture log;
        Engine engine;
        engine.GetClock().SetScale(c.scale);
        Image& image = engine.CreateObject("FadeImage").AddComponent<Image>();
        FadeIn& fade = engine.CreateObject("Fader").AddComponent<FadeIn>();
        fade.FadeImage = Ref<Image>(image);
        engine.Frame(kFrame);
        double start = engine.GetClock().RealTime();
        auto runTo = [&](double afterStart) {
            while (engine.GetClock().RealTime() < start + afterStart) engine.Frame(kFrame);
        };

        fade.StartFading(1);
        EXPECT_EQ(log.Count("Fade Image Start"), 1);
        EXPECT_EQ(image.Opacity(), 0);
        // Frames fall on whole 64ths, so the hold ends exactly in the frame at 1 s.
        runTo(1 - kFrame);
        EXPECT_GE(image.Opacity(), c.lowestBeforeHold);
        EXPECT_LE(image.Opacity(), c.highestBeforeHold);
        runTo(1);
        EXPECT_EQ(image.Opacity(), 1);
        runTo(1 + kFrame);
        if (c.scale > 0) {
            EXPECT_LT(image.Opacity(), 1);
        } else {
            EXPECT_EQ(image.Opacity(), 1);
        }
        runTo(3.5 - kFrame);
        EXPECT_TRUE(image.Owner().ActiveSelf());
        EXPECT_NEAR(image.Opacity(), c.atHide, 1e-3f);
        runTo(3.5);
        EXPECT_FALSE(image.Owner().ActiveSelf());
    }
}
