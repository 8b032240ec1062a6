/*
 * Drives full-screen ads with a mouse or a finger, and with keys, to check which presses the ad
 * takes and which reach the game beneath. The helpers load an ad, find a button's screen point and
 * feed a press and its release in separate frames, so a test can show or close an ad between the
 * two. What leaks to the game is seen in two ways: GameReader counts frames in which it reads
 * input, and the scene counts clicks on the game's button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_scene.h"
#include "platform/input/input.h"

using namespace engine;

namespace {

constexpr const char* kInterstitial = "AdOverlay/AdInterstitial";
constexpr const char* kVideo = "AdOverlay/AdRewardedVideo";

// What the game beneath reads of the pointer and the keys, in any frame it runs.
struct GameReader : Component {
    int pointerFrames = 0;
    int keyFrames = 0;
    void OnFrame() override {
        // The release frame counts as well as the held ones, so a press whose end alone slips
        // through to the game is still noticed.
        if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0) || Input::TouchCount() > 0)
            ++pointerFrames;
        if (Input::GetKey("space") || Input::GetKeyUp("space")) ++keyFrames;
    }
};

enum class Device { Mouse, Finger };

void Press(AdScene& s, Device device, Vector2 at) {
    // The finger keeps id 1 from its begin to its end, so that Release ends the same touch.
    s.input.Feed(device == Device::Mouse ? InputEvent::PointerDown(at)
                                         : InputEvent::TouchBegin(1, at));
    s.Step();
}

void Release(AdScene& s, Device device, Vector2 at) {
    s.input.Feed(device == Device::Mouse ? InputEvent::PointerUp(at) : InputEvent::TouchEnd(1, at));
    s.Step();
}

Vector2 PointOf(AdScene& s, const std::string& path) {
    return ScreenCenterOf(*s.Find(path)).value();
}

std::unique_ptr<InterstitialAd> LoadedInterstitial(AdScene& s) {
    auto ad = s.units.CreateInterstitial("slot-1");
    ad->LoadAd({});
    // Longer than the default load latency of 0.5 s, so the ad is ready when this returns.
    s.StepSeconds(0.6);
    return ad;
}

// Where an interstitial's close button sits: seen on one shown and closed for it.
Vector2 CloseButtonPoint(AdScene& s) {
    // Shows and closes a whole interstitial first, because the button's place has to be known
    // before the ad under test comes up.
    auto ad = LoadedInterstitial(s);
    ad->Show();
    s.Step();
    const Vector2 at = PointOf(s, std::string(kInterstitial) + "/CloseButton");
    s.WaitForAdButtons();
    s.PressKey("escape");
    s.Step(2);
    return at;
}

const char* Name(Device device) {
    return device == Device::Mouse ? "mouse" : "finger";
}

}  // namespace

TEST(FullScreenAdPresses, APressFromBeforeTheAdNeitherClosesItNorReachesTheGameBeneath) {
    struct Row {
        Device device;
        // Released on the ad's close button, or held until Escape has closed the ad.
        bool releasedUnderTheAd;
        // Begun on the game's button, or on bare game that the game reads itself.
        bool onGameButton;
    };
    std::vector<Row> rows;
    for (Device device : {Device::Mouse, Device::Finger})
        for (bool releasedUnderTheAd : {true, false})
            for (bool onGameButton : {true, false})
                rows.push_back({device, releasedUnderTheAd, onGameButton});
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(Name(row.device)) +
                     (row.releasedUnderTheAd ? ", released on the ad" : ", released after it") +
                     (row.onGameButton ? ", on the game's button" : ", on bare game"));
        AdTestConfig uncapped;
        // CloseButtonPoint has already shown one interstitial, and with a cap the one under test
        // would not be ready to show.
        uncapped.interstitialCap = 0;
        AdScene s(uncapped);
        const Vector2 close = CloseButtonPoint(s);
        ASSERT_FALSE(s.Find(kInterstitial));
        auto next = LoadedInterstitial(s);
        GameReader& reader = s.engine.CreateObject("Reader").AddComponent<GameReader>();

        // With raycastTarget off the button's image no longer catches the pointer, so the press
        // begins on bare game and the reader sees it.
        s.Find("GameButton")->GetComponent<Image>()->raycastTarget = row.onGameButton;
        Press(s, row.device, close);
        // Taken after the press began, so the later comparison covers just the time from the ad's
        // appearance on.
        const int seen = reader.pointerFrames;
        ASSERT_EQ(seen, row.onGameButton ? 0 : 1) << "the game does not see the press begin";
        next->Show();
        s.Step();
        // The ad's buttons are awake from here, so a release on the close button is ignored
        // because its press began earlier, not because it is too soon.
        s.WaitForAdButtons();
        if (row.releasedUnderTheAd) {
            Release(s, row.device, close);
            s.Step(2);
            EXPECT_TRUE(s.Shown(kInterstitial)) << "the press from before closed the ad";
            // Escape then closes the ad the regular way, which leaves the scene in the same state
            // as the other branch before the final checks.
            s.PressKey("escape");
            s.Step(2);
        } else {
            s.PressKey("escape");
            s.Step(2);
            ASSERT_FALSE(s.Find(kInterstitial));
            // The ad is gone by now, so this release happens over the uncovered game and must
            // still count for nothing.
            Release(s, row.device, close);
        }
        s.Step(3);
        EXPECT_EQ(reader.pointerFrames, seen) << "the press reached the game beneath the ad";
        EXPECT_EQ(s.gameClicks, 0) << "the press clicked the game's button";
    }
}

TEST(FullScreenAdPresses, ButtonsTakePressesOnlyHalfASecondAfterTheyAppear) {
    struct Row {
        const char* name;
        Device device;
        const char* show;
        const char* button;
        // Seconds of the video before the button appears.
        double appearsAfter;
    };
    const std::vector<Row> table = {
        {"interstitial close, mouse", Device::Mouse, kInterstitial, "CloseButton", 0},
        {"interstitial close, finger", Device::Finger, kInterstitial, "CloseButton", 0},
        {"video skip, finger", Device::Finger, kVideo, "SkipButton", 0},
        {"watched video's close, mouse", Device::Mouse, kVideo, "CloseButton", 5},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        AdScene s;
        std::unique_ptr<InterstitialAd> ad;
        RewardedVideoAd& video = s.units.RewardedVideo();
        // Compares addresses and not text, which works because the rows hold these very constants.
        if (row.show == kInterstitial) {
            ad = LoadedInterstitial(s);
            ad->Show();
        } else {
            video.LoadAd({}, "rewarded-unit");
            s.StepSeconds(0.6);
            video.Show();
        }
        s.Step();
        // The default video lasts 5 s, so its close button has just appeared; for the rows with 0
        // this steps no frame at all.
        s.StepSeconds(row.appearsAfter);
        const std::string button = std::string(row.show) + "/" + row.button;
        ASSERT_TRUE(s.Shown(button));
        const Vector2 at = PointOf(s, button);
        s.StepSeconds(0.2);
        // 0.2 s is 12 frames, and the press, release, Escape and settling below add 6, so all of
        // it happens within 0.3 s of the button's appearance.
        Press(s, row.device, at);
        Release(s, row.device, at);
        s.PressKey("escape");
        s.Step(2);
        EXPECT_TRUE(s.Shown(row.show)) << "a button took a press before it had been seen";
        s.StepSeconds(0.3);
        // Another 0.3 s makes about 0.6 s since the button appeared, past the half second, so the
        // same press at the same point now works.
        Press(s, row.device, at);
        Release(s, row.device, at);
        s.Step(2);
        EXPECT_FALSE(s.Find(row.show)) << "the awake button did not take the press";
        EXPECT_EQ(s.gameClicks, 0) << "a press on the ad reached the game";
    }
}

TEST(FullScreenAdPresses, KeysUnderTheAdNeverReachTheGameNorItsShortcuts) {
    AdScene s;
    GameReader& reader = s.engine.CreateObject("Reader").AddComponent<GameReader>();
    auto ad = LoadedInterstitial(s);
    ad->Show();
    s.Step();
    // Comes one frame after the ad does, before its buttons are awake, so the ad has to swallow it
    // and stay up.
    s.PressKey("escape");
    s.input.Feed(InputEvent::KeyDown("space"));
    // Space stays down through this second, which is also long enough for the Escape below to
    // close the ad.
    s.StepSeconds(1);
    EXPECT_TRUE(s.Shown(kInterstitial));
    s.PressKey("escape");
    s.Step(2);
    ASSERT_FALSE(s.Find(kInterstitial));
    // Space went down under the ad and is still held: the game never sees it.
    s.Step(5);
    s.input.Feed(InputEvent::KeyUp("space"));
    s.Step(2);
    EXPECT_EQ(reader.keyFrames, 0);
    EXPECT_EQ(s.gameClicks, 0) << "Escape under the ad pressed the game's button";
}
