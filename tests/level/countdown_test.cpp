/*
 * Steps a level's countdown frame by frame and checks what it shows and when it reports that time
 * is up. Each case builds its own LevelScene, adds a TimerScript and runs the scene's engine; the
 * checks read the timer's text and the scene's timesUp and timeUpAt. A level of N seconds shows
 * N-1 first and 00:00 last, and time-up follows a second after that. The last test needs no scene
 * and checks the text format alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "level/TimerScript.h"
#include "level_scene.h"

using namespace level_test;

namespace {

// "MM:SS" as seconds; -1 when the text has another shape.
int ParseDisplay(const std::string& text) {
    int minutes = 0;
    int seconds = 0;
    char tail = 0;
    // The %c matches only a leftover: "1:234" is five long, but its final 4 makes sscanf return 3,
    // so the answer is -1. "02:04" gives 124.
    if (text.size() != 5 || std::sscanf(text.c_str(), "%2d:%2d%c", &minutes, &seconds, &tail) != 2)
        return -1;
    return seconds < 60 ? minutes * 60 + seconds : -1;
}

const std::string& Display(const TimerScript& timer) {
    return timer.text->text;
}

}  // namespace

TEST(Countdown, ShowsEverySecondDownToZeroThenRaisesTimeUpOnceASecondLater) {
    struct Case {
        float levelTime;
        const char* first;
    };
    for (const Case& c : {Case{60, "00:59"}, Case{125, "02:04"}}) {
        SCOPED_TRACE(c.levelTime);
        LevelScene s(1, c.levelTime);
        TimerScript& timer = s.AddCountdown();
        s.engine.Frame(kFrame);
        ASSERT_EQ(Display(timer), c.first);

        double firstAt = s.Now();
        double zeroAt = -1;
        std::vector<int> shown{ParseDisplay(Display(timer))};
        // Only changes of the display are recorded. The limit of twice the level time ends the
        // loop when time-up never comes, and the check on timesUp then fails.
        while (s.timesUp == 0 && s.Now() < firstAt + 2 * c.levelTime) {
            s.engine.Frame(kFrame);
            if (ParseDisplay(Display(timer)) == shown.back()) continue;
            shown.push_back(ParseDisplay(Display(timer)));
            if (Display(timer) == "00:00") zeroAt = s.Now();
        }
        ASSERT_EQ(s.timesUp, 1);
        // A level of 60 shows 59 down to 0, sixty values, so a skipped second makes the list too
        // short.
        ASSERT_EQ(shown.size(), static_cast<size_t>(c.levelTime));
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], static_cast<int>(c.levelTime) - 1 - static_cast<int>(i));
        // Each tick also waits for the next frame, so a tick lasts a second and a frame.
        double ticks = c.levelTime - 1;
        EXPECT_GE(zeroAt - firstAt, ticks);
        EXPECT_LE(zeroAt - firstAt, ticks * (1 + kFrame) + kFrame);
        EXPECT_GE(s.timeUpAt - zeroAt, 1.0);
        EXPECT_LE(s.timeUpAt - zeroAt, 1.0 + kFrame);
        EXPECT_TRUE(s.hud->LevelFailedPannel->ActiveSelf());

        s.Run(5);
        EXPECT_EQ(s.timesUp, 1);
        EXPECT_EQ(Display(timer), "00:00");
    }
}

// The won-then-failed path: once an outcome stops the countdown, time never runs out.
TEST(Countdown, StopsForGoodOnceAnOutcomeOrTheDesignerSwitchSaysSo) {
    struct Case {
        const char* name;
        bool underHudRoot;
        std::function<void(LevelScene&, TimerScript&)> act;
        const char* finalText;
    };
    const std::vector<Case> cases = {
        {"designer switch set before the start", false,
         [](LevelScene&, TimerScript& t) { t.LevelCompleteOrFailed = true; }, "--:--"},
        {"won while the last second shows", false,
         [](LevelScene& s, TimerScript& t) {
             // A failed ASSERT leaves only this lambda; the rest of the case still runs.
             ASSERT_TRUE(s.RunUntil([&] { return Display(t) == "00:00"; }, 5));
             // Time-up is due a second after 00:00 appears, so the stop lands halfway through that
             // wait.
             s.Run(0.5);
             TimerScript::StopForOutcome();
         },
         "00:00"},
        {"won under the HUD root, which the outcome hides and a reward brings back", true,
         [](LevelScene& s, TimerScript& t) {
             ASSERT_TRUE(s.RunUntil([&] { return Display(t) == "00:01"; }, 5));
             s.hudRoot->SetActive(false);
             TimerScript::StopForOutcome();
             s.hudRoot->SetActive(true);
         },
         "00:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s(1, 3);
        TimerScript& timer = s.AddCountdown(c.underHudRoot);
        c.act(s, timer);
        s.Run(10);
        EXPECT_EQ(s.timesUp, 0);
        EXPECT_EQ(Display(timer), c.finalText);
    }
}

// A designer who puts the countdown under the HUD root: the pause hides the root mid-tick.
TEST(Countdown, HiddenMidTickItCarriesOnWhereItStoppedOnceShownAgain) {
    struct Case {
        const char* hiddenAt;
        double timeUpAfterShown;  // the half second left of the cut tick, then whole ticks
    };
    // With a level time of 3, hiding half a second into 00:02 leaves 0.5 of that tick plus a
    // second each for 00:01 and 00:00, 2.5 in all. At 00:00 only the 0.5 is left.
    for (const Case& c : {Case{"00:02", 2.5}, Case{"00:00", 0.5}}) {
        SCOPED_TRACE(c.hiddenAt);
        LevelScene s(1, 3);
        TimerScript& timer = s.AddCountdown(true);
        ASSERT_TRUE(s.RunUntil([&] { return Display(timer) == c.hiddenAt; }, 5));
        s.Run(0.5);
        s.hudRoot->SetActive(false);
        s.SetScale(0);
        s.Run(5);
        // For the second five seconds game time runs again, so only the hidden root can be holding
        // the countdown back.
        s.SetScale(1);
        s.Run(5);
        EXPECT_EQ(Display(timer), c.hiddenAt);
        EXPECT_EQ(s.timesUp, 0);

        s.hudRoot->SetActive(true);
        double shownAt = s.Now();
        // Shorter than the half second still owed, so a tick that ended at once on showing would
        // be caught here.
        s.Run(0.25);
        EXPECT_EQ(Display(timer), c.hiddenAt);
        ASSERT_TRUE(s.RunUntil([&] { return s.timesUp > 0; }, 5));
        EXPECT_GE(s.timeUpAt - shownAt, c.timeUpAfterShown);
        EXPECT_LE(s.timeUpAt - shownAt, c.timeUpAfterShown + 4 * kFrame);
        s.Run(3);
        EXPECT_EQ(s.timesUp, 1);
    }
}

TEST(Countdown, TheTextOfAnyTimeIsDefinedEvenPastTheMinutesAnIntHolds) {
    // A designer's 1e30 once overflowed the minutes' conversion.
    struct Case {
        float seconds;
        const char* shown;
    };
    // The two largest inputs share one text, 1666666 * 60 + 40 = 100000000 seconds, so the format
    // has a ceiling. 59.9 is cut down, not rounded up to a minute.
    const Case cases[] = {{-5, "00:00"},
                          {std::numeric_limits<float>::quiet_NaN(), "00:00"},
                          {59.9f, "00:59"},
                          {1e30f, "1666666:40"},
                          {std::numeric_limits<float>::infinity(), "1666666:40"}};
    for (const Case& c : cases)
        EXPECT_EQ(game::TimerScript::Format(c.seconds), c.shown) << c.seconds;
}
