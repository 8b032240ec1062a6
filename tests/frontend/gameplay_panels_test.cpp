/*
 * Drives the pause, settings, level outcome and video offer panels frame by frame and checks the
 * order and timing of their animations together with the game's time scale. The tests build bare
 * panels from named items, start them through a HUD method or a message to the handler, then
 * advance frames and read scales, fills and active flags. Two clocks matter: the pause and offer
 * animations must go on while game time stands still, whereas the outcome buttons must follow game
 * time. The time scale is global, so tests that loop over cases set it again for each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/LevelCompleteHandler.h"
#include "frontend/PausePannelHandler.h"
#include "frontend/WatchVideoHandler.h"
#include "frontend/levelFailedHandler.h"
#include "panel_fixture.h"
#include "panels/PopUp.h"

using namespace engine;
using namespace game;
using game::testing::kFrame;

namespace {

class PausePanelTest : public game::testing::PanelFixture {
  protected:
    // The HUD's pause panel in mode 2: root with handler, body at 0, three buttons at 0.
    void SetUp() override {
        PanelFixture::SetUp();
        UIManager& hud = PlaceHud(2);
        GameObject& root = Item("PausePannel", nullptr, 1);
        // The panel starts closed; PressPause is what activates it.
        root.SetActive(false);
        GameObject& body = Item("Body", &root);
        PausePannelHandler& handler = root.AddComponent<PausePannelHandler>();
        handler.Resume = Item("Resume", &body);
        handler.Restart = Item("Restart", &body);
        handler.MainMenu = Item("MainMenu", &body);
        hud.PausePannel = root;
    }
    // What the HUD's pause button does before the buttons come in.
    void PressPause() {
        GameObject& root = Named("PausePannel");
        root.SetActive(true);
        // The handler hears of the opening only when the body has reached 1.2, after 0.25 real
        // seconds. A resume pressed earlier therefore reaches the handler before OnPausePannelOpen
        // does.
        PopScale(*UIManager::Instance, PanelBody(&root), 1.2f, 0.25f, Ease::OutQuad,
                 TweenClock::Real,
                 [this] { Named("PausePannel").SendMessage("OnPausePannelOpen"); });
    }
    // What the HUD's resume button does.
    void PressResume() {
        // Time runs again before the handler is told to close, so the game is already going while
        // the panel shrinks.
        Time::SetScale(1);
        Named("PausePannel").SendMessage("OnPausePannelClose");
    }
};

TEST_F(PausePanelTest, PausePanelStopsTimeOnlyAfterItsThirdButtonAboutASecondAfterThePress) {
    PressPause();
    int frame = 0;
    int resumeInFrame = 0;
    int stoppedInFrame = 0;
    // Ends at the first frame with time stopped; the limit of 200 frames keeps a panel that never
    // stops time from hanging the test.
    while (frame < 200 && !stoppedInFrame) {
        Frames(1);
        ++frame;
        // Keeps the first frame in which the button stands exactly at its final scale, so a button
        // still on its way does not count.
        if (!resumeInFrame && ScaleOf("Resume") == 0.8f) resumeInFrame = frame;
        if (Time::Scale() == 0) stoppedInFrame = frame;
        // The buttons come in one by one, each only once the one before rests.
        if (ScaleOf("Restart") > 0) {
            EXPECT_EQ(ScaleOf("MainMenu"), 0.8f) << frame;
        }
        if (ScaleOf("Resume") > 0) {
            EXPECT_EQ(ScaleOf("Restart"), 0.8f) << frame;
        }
    }
    ASSERT_GT(stoppedInFrame, 0);
    EXPECT_EQ(stoppedInFrame, resumeInFrame);
    // The body's pop takes 0.25 of this second, which leaves about 0.75 for the three buttons.
    EXPECT_NEAR(stoppedInFrame * kFrame, 1.0, 3 * kFrame);
    // Another second with time stopped must change nothing: the buttons and the body keep their
    // scales and the game stays still.
    RunFor(1);
    for (const char* button : {"MainMenu", "Restart", "Resume"}) {
        Vector3 scale = Named(button).LocalScale();
        EXPECT_EQ(scale.x, 0.8f) << button;
        EXPECT_EQ(scale.y, 0.8f) << button;
        EXPECT_EQ(scale.z, 0.8f) << button;
    }
    EXPECT_EQ(ScaleOf("Body"), 1.2f);
    EXPECT_EQ(Time::Scale(), 0);
}

// A resume at any moment of the opening second, mid-pop included, must leave the game running,
// never frozen with no panel on screen.
TEST_F(PausePanelTest, ResumeLeavesTheGameRunningWhenEverItIsPressed) {
    struct Case {
        const char* when;
        double resumeAfter;
    };
    // The opening takes about a second, the body's pop the first 0.25 of it. So 1.25 falls after
    // the end, 0.5 among the buttons, and 0.1 before the handler has been told to open.
    const Case cases[] = {
        {"after the chain ended", 1.25},
        {"while the buttons pop in", 0.5},
        {"before the body has popped in", 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Time::SetScale(1);
        PressPause();
        RunFor(c.resumeAfter);
        PressResume();
        // Checked in every frame, because a leftover step of the opening could stop time long
        // after the resume.
        for (int frame = 0; frame < 128; ++frame) {
            Frames(1);
            ASSERT_EQ(Time::Scale(), 1) << "frame " << frame << " after resume";
        }
        EXPECT_FALSE(Active("PausePannel"));
        EXPECT_EQ(ScaleOf("Body"), 0);
        EXPECT_TRUE(Active("HudRoot2"));
        EXPECT_FALSE(Active("HudRoot1"));
        // The next case reuses the same HUD, so it is hidden again; otherwise the check that
        // resuming shows it would pass by itself.
        Named("HudRoot2").SetActive(false);
    }
}

TEST_F(PausePanelTest, ResumeShrinksTheButtonsInReverseThenTheBodyAndOnlyThenHidesThePanel) {
    PressPause();
    RunFor(1.25);
    PressResume();
    bool bodyShrinking = false;
    for (int frame = 0; frame < 64 && Active("PausePannel"); ++frame) {
        Frames(1);
        // A button that has left its resting scale proves that its turn has begun, so the one
        // before it must already be at 0.
        if (ScaleOf("Restart") < 0.8f) {
            EXPECT_EQ(ScaleOf("Resume"), 0) << frame;
        }
        if (ScaleOf("MainMenu") < 0.8f) {
            EXPECT_EQ(ScaleOf("Restart"), 0) << frame;
        }
        if (ScaleOf("Body") < 1.2f) {
            EXPECT_EQ(ScaleOf("MainMenu"), 0) << frame;
            // Without this flag the order checks could pass unrun, should the body never be seen
            // shrinking.
            bodyShrinking = true;
        }
        // The HUD may come back only once the panel is hidden, not while it is still shrinking.
        if (Active("PausePannel")) {
            EXPECT_FALSE(Active("HudRoot2")) << frame;
        }
    }
    EXPECT_TRUE(bodyShrinking);
    EXPECT_FALSE(Active("PausePannel"));
    EXPECT_EQ(ScaleOf("Body"), 0);
    EXPECT_TRUE(Active("HudRoot2"));
}

class SettingPanelTest : public game::testing::PanelFixture {
  protected:
    // The HUD's in-level settings panel in mode 1: root with its body at 0, the HUD showing.
    void SetUp() override {
        PanelFixture::SetUp();
        hud = &PlaceHud(1);
        GameObject& root = Item("SettingPanel", nullptr, 1);
        root.SetActive(false);
        Item("Body", &root);
        hud->SettingPanel = root;
        Named("HudRoot1").SetActive(true);
    }
    // Kept so that the tests can call the HUD's own click methods, where the pause tests imitate
    // them.
    UIManager* hud = nullptr;
};

// A back (or Escape) during the opening pop must leave the game running, never frozen with no
// panel.
TEST_F(SettingPanelTest, BackLeavesTheGameRunningWhetherThePanelHadPoppedInOrNot) {
    struct Case {
        const char* when;
        double backAfter;
        // The time scale expected just before the back: 0 once the pop has ended and stopped the
        // game, 1 while it is still under way.
        float scaleBeforeBack;
    };
    const Case cases[] = {
        {"after the pop", 0.5, 0},
        {"during the pop", 0.1, 1},
        {"in the frame it opened", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Time::SetScale(1);
        hud->OnSettingButtonClick();
        RunFor(c.backAfter);
        EXPECT_TRUE(Active("SettingPanel"));
        EXPECT_EQ(Time::Scale(), c.scaleBeforeBack);
        hud->OnBackSettingButtonClick();
        // A pop cut short must not stop the game later, so the frames after the back are checked
        // one by one.
        for (int frame = 0; frame < 64; ++frame) {
            Frames(1);
            ASSERT_EQ(Time::Scale(), 1) << "frame " << frame << " after back";
        }
        EXPECT_FALSE(Active("SettingPanel"));
        EXPECT_EQ(ScaleOf("Body"), 0);
        EXPECT_TRUE(Active("HudRoot1"));
    }
}

TEST_F(SettingPanelTest, ReopeningWhileThePanelShrinksKeepsItOpenAndStopsTheGame) {
    hud->OnSettingButtonClick();
    RunFor(0.5);
    hud->OnBackSettingButtonClick();
    RunFor(0.1);
    // Comes 0.1 seconds into the shrink, whose end must then no longer hide the panel or leave the
    // game running.
    hud->OnSettingButtonClick();
    RunFor(0.5);
    EXPECT_TRUE(Active("SettingPanel"));
    EXPECT_EQ(ScaleOf("Body"), 1);
    EXPECT_EQ(Time::Scale(), 0);
}

class OutcomePanelTest : public game::testing::PanelFixture {};

// At time scale 0 an outcome panel's buttons stand still; at 0.5 they take twice their time.
TEST_F(OutcomePanelTest, OutcomeButtonsFillInTurnOnGameTime) {
    struct Case {
        const char* panel;
        std::vector<const char*> buttons;
        // In game time: at scale 0.5 the chain of 0.75 takes 1.5 real seconds.
        double gameSeconds;  // the whole chain
        bool logsButtonsAppeared;
    };
    const Case cases[] = {
        {"LevelCompletePannel", {"MainMenuBtn", "RestartBtn", "NextLevelBtn"}, 0.75, true},
        {"LevelFailedPannel", {"MainMenuBtn", "RestartBtn"}, 0.45, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Time::SetScale(0);
        // The cases share one log, so lines of the case before must not count in this one.
        log.Clear();
        GameObject& root = Item(c.panel, nullptr, 1);
        std::vector<Ref<GameObject>> buttons;
        // The buttons are at full scale but unfilled, since these panels reveal them by fill
        // amount. The list is in the order of filling, on which the checks below rely.
        for (const char* name : c.buttons) buttons.push_back(Item(name, &root, 1, 0.0f));
        if (c.buttons.size() == 3) {
            auto& handler = root.AddComponent<LevelCompleteHandler>();
            handler.MainMenuBtn = buttons[0];
            handler.RestartBtn = buttons[1];
            handler.NextLevelBtn = buttons[2];
        } else {
            auto& handler = root.AddComponent<levelFailedHandler>();
            handler.MainMenuBtn = buttons[0];
            handler.RestartBtn = buttons[1];
        }
        ASSERT_EQ(root.SendMessage("AppearBtns"), 1);

        // Two real seconds are longer than either chain, so buttons that ran on real time would
        // have filled by now.
        RunFor(2);
        for (const auto& button : buttons)
            EXPECT_EQ(button->GetComponent<Image>()->FillAmount(), 0) << button->Name();

        Time::SetScale(0.5f);
        int frame = 0;
        auto fill = [&](size_t i) { return buttons[i]->GetComponent<Image>()->FillAmount(); };
        // Waiting for the last button is enough, as the loop checks that each earlier one is full
        // before the next begins.
        while (frame < 400 && fill(buttons.size() - 1) < 1) {
            Frames(1);
            ++frame;
            for (size_t i = 1; i < buttons.size(); ++i)
                if (fill(i) > 0) {
                    EXPECT_EQ(fill(i - 1), 1) << "frame " << frame;
                }
        }
        double realSeconds = frame * kFrame;
        EXPECT_GE(realSeconds, 2 * c.gameSeconds - 1e-9);
        // Allows one extra frame for each button, as a step can only end on a frame: three buttons
        // may take 1.5 seconds plus three frames.
        EXPECT_LE(realSeconds, 2 * c.gameSeconds + static_cast<double>(buttons.size()) * kFrame);
        EXPECT_EQ(log.Count(LogLevel::Info, "Buttons Appeared "), c.logsButtonsAppeared ? 1 : 0);
        // The next case uses the same button names, so this panel has to be gone before it is
        // built.
        engine.DestroyImmediate(root);
    }
}

class WatchVideoTest : public game::testing::PanelFixture {};

TEST_F(WatchVideoTest, OfferShowsNoThanksTwoRealSecondsAfterWatchEvenWithTimeStopped) {
    GameObject& offer = Item("WatchVideoPannel", nullptr, 1);
    GameObject& body = Item("Body", &offer, 1);
    auto& handler = offer.AddComponent<WatchVideoHandler>();
    handler.WatchVideoPannel = offer;
    handler.WatchVideoBtn = Item("WatchVideoBtn", &body);
    handler.NoThanksBtn = Item("NoThanksBtn", &body);
    Named("WatchVideoBtn").SetActive(false);
    Named("NoThanksBtn").SetActive(false);
    // With game time stopped, the offer can go on only if its delay and its pops run on real time.
    Time::SetScale(0);

    ASSERT_EQ(offer.SendMessage("RewardVideoOpener"), 1);
    EXPECT_TRUE(Active("WatchVideoBtn"));
    // The checks stand on both sides of the two seconds: at 1.9 the second button is still hidden,
    // at 2.1 it is there, and by 2.4 it has reached its final scale.
    RunFor(1.9);
    EXPECT_EQ(ScaleOf("WatchVideoBtn"), 1);
    EXPECT_FALSE(Active("NoThanksBtn"));
    RunFor(0.2);
    EXPECT_TRUE(Active("NoThanksBtn"));
    RunFor(0.3);
    EXPECT_EQ(ScaleOf("NoThanksBtn"), 0.8f);
}

}  // namespace
