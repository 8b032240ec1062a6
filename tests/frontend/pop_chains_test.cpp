/*
 * Plays the panels' opening and closing animations frame by frame and checks each against a table
 * of expected tween steps. A test builds the few objects a handler needs, halves the time scale,
 * starts the handler's operation by name and passes the table to ExpectChain, which steps the
 * engine and compares scale or fill along the way. Objects are looked up by name, so the names in
 * a table must match those given to Item. The time scale has to be set before the chain runs,
 * because the expected frame counts are worked out from kScale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "frontend/AboutPanelHandler.h"
#include "frontend/ChangeNameHandler.h"
#include "frontend/EixtManager.h"
#include "frontend/InfoPannelHandler.h"
#include "frontend/LevelCompleteHandler.h"
#include "frontend/PausePannelHandler.h"
#include "frontend/SettingPanelHandler.h"
#include "frontend/WatchVideoHandler.h"
#include "frontend/levelFailedHandler.h"
#include "panel_fixture.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween_handle.h"

using namespace engine;
using namespace game;
using game::testing::kFrame;

namespace {

// Every chain runs at time scale 0.5, so that a real-time step takes its own duration and a
// game-time step twice as long: the frame counts tell the clocks apart.
constexpr float kScale = 0.5f;

// One expected tween: the object found by name, the property that moves, where it ends, and how
// long it takes.
struct Step {
    const char* target;
    bool fill;  // else a scale step
    float end;
    // Measured on `clock`: 0.25 is 16 frames of 1/64 s on Real, but 32 on Game, where a frame
    // counts as 1/128 s at kScale.
    float seconds;
    Ease ease;
    TweenClock clock;
};

class PopChainTest : public game::testing::PanelFixture {
  protected:
    // Through the name the scene builder binds the button with.
    static void Call(Component& handler, const char* operation) {
        // A fatal assertion leaves just this helper, not the test, so after a failed call the
        // caller still goes on to ExpectChain.
        ASSERT_TRUE(handler.CallByName(operation)) << operation;
    }
    float Value(const Step& step) { return step.fill ? FillOf(step.target) : ScaleOf(step.target); }

    // Runs the chain step by step: each step starts only when the one before has ended, moves
    // along its easing on its clock, and rests at its end value; `done` turns true only after
    // the last step.
    void ExpectChain(const std::vector<Step>& steps, const std::function<bool()>& done) {
        // Values before the first frame; a waiting step must hold exactly its own until its turn
        // comes.
        std::vector<float> starts;
        for (const Step& s : steps) starts.push_back(Value(s));
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            SCOPED_TRACE(std::string("step ") + std::to_string(i + 1) + ": " + s.target);
            const double delta = s.clock == TweenClock::Real ? kFrame : kFrame * kScale;
            // A step ends in the first frame that reaches its duration: 0.1 s real is 6.4 frames
            // and takes 7, 0.2 s game is 25.6 and takes 26. The small subtraction keeps float
            // rounding from adding a frame to an exact count. Time left over in that frame is not
            // expected to carry into the next step, which is counted from zero again.
            const int frames = static_cast<int>(std::ceil(s.seconds / delta - 1e-6));
            const float start = Value(s);
            for (int f = 1; f <= frames; ++f) {
                Frames(1);
                // One sample near the middle tells the easings apart. An odd count rounds down, so
                // u comes from the frame itself: a 7-frame step of 0.1 s is sampled at frame 3, u
                // = 0.46875. With 16 frames u is 0.5, where OutQuad gives 0.75, so a scale going
                // from 1.2 to 0 should read 0.3.
                if (f == frames / 2) {
                    float u = static_cast<float>(f * delta / s.seconds);
                    EXPECT_NEAR(Value(s), start + (s.end - start) * EaseValue(s.ease, u), 1e-4)
                        << "halfway";
                }
                // The absolute difference is needed because a Back easing can come to its end
                // value from beyond it: OutBack from 0 to 1 is at about 1.006 after 15 of 16
                // frames.
                if (f == frames - 1) {
                    EXPECT_GT(std::fabs(Value(s) - s.end), 1e-5) << "ends early";
                }
                // Compared without tolerance, so that even the first small move of a later step
                // shows up.
                for (size_t j = i + 1; j < steps.size(); ++j) {
                    EXPECT_EQ(Value(steps[j]), starts[j]) << steps[j].target << " moved early";
                }
                // The frame that ends the last step is left out, as the closing action is due in
                // it.
                if (done && f < frames) {
                    EXPECT_FALSE(done()) << "last step ran early";
                }
            }
            // No tolerance here either: the last frame must set the end value itself, not an eased
            // value close to it.
            EXPECT_EQ(Value(s), s.end);
            // The check inside the loop skips the final frame of a step, so the ends of the
            // earlier steps are covered here.
            if (done && i + 1 < steps.size()) {
                EXPECT_FALSE(done()) << "last step ran early";
            }
        }
        // Checked without another frame, so the closing action must run in the same frame that
        // ends the last tween. An empty function skips this.
        if (done) {
            EXPECT_TRUE(done()) << "last step did not run";
        }
    }
};

constexpr auto Real = TweenClock::Real;
constexpr auto Game = TweenClock::Game;

// The time scale must stay at 0.5 until the third button has popped in, and be 0 right after. The
// buttons start at scale 0, the default of Item.
TEST_F(PopChainTest, PauseButtonsPopInAndTheGameStops) {
    PlaceHud(1);
    GameObject& root = Item("PausePannel", nullptr, 1);
    auto& h = root.AddComponent<PausePannelHandler>();
    h.Resume = Item("Resume", &root);
    h.Restart = Item("Restart", &root);
    h.MainMenu = Item("MainMenu", &root);
    // Needs PlaceHud before it, which sets the UIManager instance written to here.
    UIManager::Instance->PausePannel = root;
    Time::SetScale(kScale);
    Call(h, "OnPausePannelOpen");
    ExpectChain(
        {
            {"MainMenu", false, 0.8f, 0.25f, Ease::OutBounce, Real},
            {"Restart", false, 0.8f, 0.25f, Ease::OutBounce, Real},
            {"Resume", false, 0.8f, 0.25f, Ease::OutBounce, Real},
        },
        [] { return Time::Scale() == 0; });
}

// Closing takes the buttons in the opposite order to opening, then the body. Both HUD roots start
// inactive, so HudRoot1 coming on while HudRoot2 stays off shows that the selected mode picks the
// root.
TEST_F(PopChainTest, PauseButtonsThenBodyShrinkAndTheHudComesBack) {
    PlaceHud(1);
    GameObject& root = Item("PausePannel", nullptr, 1);
    // Set in no field of the handler, just placed under the root. Its step has to start from this
    // 1.2.
    GameObject& body = Item("Body", &root, 1.2f);
    auto& h = root.AddComponent<PausePannelHandler>();
    h.Resume = Item("Resume", &body, 0.8f);
    h.Restart = Item("Restart", &body, 0.8f);
    h.MainMenu = Item("MainMenu", &body, 0.8f);
    UIManager::Instance->PausePannel = root;
    Time::SetScale(kScale);
    Call(h, "OnPausePannelClose");
    ExpectChain(
        {
            {"Resume", false, 0, 0.1f, Ease::OutBounce, Real},
            {"Restart", false, 0, 0.1f, Ease::OutBounce, Real},
            {"MainMenu", false, 0, 0.1f, Ease::OutBounce, Real},
            {"Body", false, 0, 0.25f, Ease::OutQuad, Real},
        },
        [&] { return !root.ActiveSelf() && Active("HudRoot1") && !Active("HudRoot2"); });
}

// The three durations differ, giving 26, 32 and 39 frames at half speed. The closing action is
// seen through its log line, which must be counted exactly once.
TEST_F(PopChainTest, LevelCompleteButtonsFill) {
    GameObject& root = Item("LevelCompletePannel", nullptr, 1);
    auto& h = root.AddComponent<LevelCompleteHandler>();
    // The fill argument matters: Item adds an Image only when one is given, and a fill step reads
    // that Image.
    h.MainMenuBtn = Item("MainMenuBtn", &root, 1, 0.0f);
    h.RestartBtn = Item("RestartBtn", &root, 1, 0.0f);
    h.NextLevelBtn = Item("NextLevelBtn", &root, 1, 0.0f);
    Time::SetScale(kScale);
    Call(h, "AppearBtns");
    ExpectChain(
        {
            {"MainMenuBtn", true, 1, 0.2f, Ease::OutQuad, Game},
            {"RestartBtn", true, 1, 0.25f, Ease::OutQuad, Game},
            {"NextLevelBtn", true, 1, 0.3f, Ease::OutQuad, Game},
        },
        [this] { return log.Count(LogLevel::Info, "Buttons Appeared ") == 1; });
}

// There is no closing action to look for, so the empty function turns those checks off.
TEST_F(PopChainTest, LevelFailedButtonsFill) {
    GameObject& root = Item("LevelFailedPannel", nullptr, 1);
    auto& h = root.AddComponent<levelFailedHandler>();
    h.MainMenuBtn = Item("MainMenuBtn", &root, 1, 0.0f);
    h.RestartBtn = Item("RestartBtn", &root, 1, 0.0f);
    Time::SetScale(kScale);
    Call(h, "AppearBtns");
    ExpectChain(
        {
            {"MainMenuBtn", true, 1, 0.2f, Ease::OutQuad, Game},
            {"RestartBtn", true, 1, 0.25f, Ease::OutQuad, Game},
        },
        {});
}

// Time starts at 0.5 and must end at 1, so a handler that left the scale alone would fail. The
// body goes last and with InBounce, where the buttons use OutBounce.
TEST_F(PopChainTest, NoThanksShrinksTheOfferAndRestoresTime) {
    GameObject& offer = Item("WatchVideoPannel", nullptr, 1);
    GameObject& body = Item("Body", &offer, 1);
    auto& h = offer.AddComponent<WatchVideoHandler>();
    h.WatchVideoPannel = offer;
    h.WatchVideoBtn = Item("WatchVideoBtn", &body, 1);
    h.NoThanksBtn = Item("NoThanksBtn", &body, 0.8f);
    Time::SetScale(kScale);
    Call(h, "NoThanksBtnClicked");
    ExpectChain(
        {
            {"NoThanksBtn", false, 0, 0.25f, Ease::OutBounce, Real},
            {"WatchVideoBtn", false, 0, 0.25f, Ease::OutBounce, Real},
            {"Body", false, 0, 0.25f, Ease::InBounce, Real},
        },
        [&] { return Time::Scale() == 1 && !offer.ActiveSelf(); });
}

// Adds a settings panel whose four items start at scale 0, with the time scale already halved, so
// a test can call the handler at once.
class SettingsChainTest : public PopChainTest {
  protected:
    void SetUp() override {
        // Must come first: it resets the shared instances and gives the engine its services before
        // any object is made.
        PopChainTest::SetUp();
        GameObject& root = Item("SettingPannel", nullptr, 1);
        handler = &root.AddComponent<SettingPanelHandler>();
        handler->Sound = Item("Sound", &root);
        handler->Music = Item("Music", &root);
        handler->Vibration = Item("Vibration", &root);
        handler->BackButton = Item("BackButton", &root);
        Time::SetScale(kScale);
    }
    SettingPanelHandler* handler = nullptr;
};

// Both chains run on one handler. The second ExpectChain reads its starts afresh, so closing
// begins from where opening ended: 0.8 for BackButton and 1 for the others.
TEST_F(SettingsChainTest, ItemsPopInThenShrinkInReverse) {
    Call(*handler, "OpenSettingPanel");
    ExpectChain(
        {
            {"Sound", false, 1, 0.25f, Ease::OutBack, Real},
            {"Music", false, 1, 0.25f, Ease::OutBack, Real},
            {"Vibration", false, 1, 0.25f, Ease::OutBack, Real},
            {"BackButton", false, 0.8f, 0.25f, Ease::OutBack, Real},
        },
        {});
    Call(*handler, "CloseSettingPanel");
    ExpectChain(
        {
            {"BackButton", false, 0, 0.25f, Ease::OutBack, Real},
            {"Vibration", false, 0, 0.25f, Ease::OutBack, Real},
            {"Music", false, 0, 0.25f, Ease::OutBack, Real},
            {"Sound", false, 0, 0.25f, Ease::OutBack, Real},
        },
        {});
}

TEST_F(PopChainTest, ShareItemsPopInThenShrinkInReverse) {
    GameObject& root = Item("sharePannel", nullptr, 1);
    auto& h = root.AddComponent<AboutPanelHandler>();
    h.Logo = Item("Logo", &root);
    h.BackButton = Item("BackButton", &root);
    Time::SetScale(kScale);
    Call(h, "OpenAboutPanel");
    ExpectChain(
        {
            {"Logo", false, 1, 0.25f, Ease::OutBounce, Real},
            {"BackButton", false, 0.8f, 0.25f, Ease::OutBounce, Real},
        },
        {});
    Call(h, "CloseAboutButton");
    ExpectChain(
        {
            {"BackButton", false, 0, 0.25f, Ease::OutBounce, Real},
            {"Logo", false, 0, 0.25f, Ease::OutBounce, Real},
        },
        {});
}

// The logo's 0.25 s takes 32 frames here. YoutubeBtn fills before TwitterBtn, unlike the order in
// which the fields are set below.
TEST_F(PopChainTest, InformationLogoAndSocialImagesComeInOnGameTime) {
    GameObject& root = Item("InfoPannel", nullptr, 1);
    GameObject& body = Item("SharePanel", &root, 1);
    auto& h = root.AddComponent<InfoPannelHandler>();
    h.SharePanel = body;
    h.CompanyLogo = Item("CompanyLogo", &body);
    h.FaceBookBtn = Item("FaceBookBtn", &body, 1, 0.0f);
    h.TwitterBtn = Item("TwitterBtn", &body, 1, 0.0f);
    h.YoutubeBtn = Item("YoutubeBtn", &body, 1, 0.0f);
    h.BackBtn = Item("BackBtn", &body, 1);
    // Off at first, so that its coming on marks the end of the opening chain; it has no tween of
    // its own.
    Named("BackBtn").SetActive(false);
    Time::SetScale(kScale);
    Call(h, "InfoPannelOpening");
    ExpectChain(
        {
            {"CompanyLogo", false, 1.3f, 0.25f, Ease::OutBounce, Game},
            {"FaceBookBtn", true, 1, 0.2f, Ease::OutQuad, Game},
            {"YoutubeBtn", true, 1, 0.2f, Ease::OutQuad, Game},
            {"TwitterBtn", true, 1, 0.2f, Ease::OutQuad, Game},
        },
        [this] { return Active("BackBtn"); });
    Call(h, "InfoPannelClose");
    // 0.5 s of game time is 64 frames. At the 32nd, InOutBack is exactly halfway, so the scale
    // should read 0.5.
    ExpectChain({{"SharePanel", false, 0, 0.5f, Ease::InOutBack, Game}},
                [&] { return !root.ActiveSelf() && !Active("BackBtn"); });
}

// The backdrop must come on in the call itself, before any frame, while the two buttons wait for
// the bounce to end.
TEST_F(PopChainTest, ExitBoxBouncesInAndOutOnRealTime) {
    GameObject& backdrop = Item("BackGround", nullptr, 1);
    backdrop.SetActive(false);
    auto& m = engine.CreateObject("Exit").AddComponent<EixtManager>();
    m.BackGround = backdrop;
    m.ExitPanel = Item("ExitPanel", &backdrop);
    m.YesBtn = Item("YesBtn", &backdrop, 1);
    m.NoBtn = Item("NoBtn", &backdrop, 1);
    Named("YesBtn").SetActive(false);
    Named("NoBtn").SetActive(false);
    Time::SetScale(kScale);
    Call(m, "showExitPanel");
    EXPECT_TRUE(backdrop.ActiveSelf());
    ExpectChain({{"ExitPanel", false, 1, 0.5f, Ease::OutBounce, Real}},
                [this] { return Active("YesBtn") && Active("NoBtn"); });
    Call(m, "hideExitPanel");
    // The three conditions are joined: until the last frame it is enough that one object is still
    // on, but then all must be off.
    ExpectChain({{"ExitPanel", false, 0, 0.5f, Ease::InBounce, Real}},
                [&] { return !backdrop.ActiveSelf() && !Active("YesBtn") && !Active("NoBtn"); });
}

// The handler is given the root alone, yet the child named Body has to shrink, over 32 frames,
// before the root goes inactive.
TEST_F(PopChainTest, NamePanelBodyShrinksOnGameTime) {
    GameObject& root = Item("ChangeNamePannel", nullptr, 1);
    Item("Body", &root, 1);
    auto& h = root.AddComponent<ChangeNameHandler>();
    h.ChangeNamePannel = root;
    Time::SetScale(kScale);
    Call(h, "CloseNamePannel");
    ExpectChain({{"Body", false, 0, 0.25f, Ease::InOutBack, Game}},
                [&] { return !root.ActiveSelf(); });
}

}  // namespace
