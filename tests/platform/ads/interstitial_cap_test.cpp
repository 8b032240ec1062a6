/*
 * Checks how long showing one interstitial keeps others from being ready, across both simulated
 * networks, and that rewarded videos stay outside that cap. CapScene loads two interstitials, a
 * rewarded video and the placements up front, so a later "not ready" comes from the cap and not
 * from a missing load. Tests then show and close ads, step time, and compare Ready with what they
 * expect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_scene.h"

using namespace engine;

namespace {

constexpr const char* kRewarded = "Rewarded_Android";

// Both networks' interstitials and videos, loaded: what each says it could show now.
struct Readiness {
    bool unitInterstitial, placementInterstitial, unitVideo, placementVideo;
};

struct CapScene : AdScene {
    // The AdScene base is built before these members, so its unit network already exists here.
    std::unique_ptr<InterstitialAd> slot1 = units.CreateInterstitial("slot-1");
    std::unique_ptr<InterstitialAd> slot2 = units.CreateInterstitial("slot-2");

    explicit CapScene(const AdTestConfig& config) : AdScene(config) {
        placements.Initialize("game-id", true);
        slot1->LoadAd({});
        slot2->LoadAd({});
        units.RewardedVideo().LoadAd({}, "rewarded-unit");
        StepSeconds(0.6);
    }
    Readiness Ready() {
        // Asks slot 2, which Ready's callers leave unshown. Slot 1 is spent once it has been shown
        // and would read as not loaded even without a cap.
        return {slot2->IsLoaded(), placements.IsReady(), units.RewardedVideo().IsLoaded(),
                placements.IsReady(kRewarded)};
    }
    // Shows slot 1 and closes it after `seconds` on screen.
    void ShowSlot1For(double seconds) {
        slot1->Show();
        Step();
        StepSeconds(seconds);
        WaitForAdButtons();
        PressKey("escape");
        Step(2);
    }
};

// The flag covers interstitials alone; videos are expected to be ready in either case.
void ExpectReady(const Readiness& r, bool interstitials) {
    EXPECT_EQ(r.unitInterstitial, interstitials);
    EXPECT_EQ(r.placementInterstitial, interstitials);
    EXPECT_TRUE(r.unitVideo) << "a rewarded video was capped";
    EXPECT_TRUE(r.placementVideo) << "a rewarded video was capped";
}

}  // namespace

TEST(InterstitialCap, OneInterstitialOfEitherNetworkHoldsBothForTheCapFromItsShow) {
    AdTestConfig config;
    config.interstitialCap = 30;
    CapScene s(config);
    ExpectReady(s.Ready(), true);
    s.ShowSlot1For(10);
    ExpectReady(s.Ready(), false);
    s.placements.Show(s.Owner());
    EXPECT_TRUE(s.log.Contains("cannot show placement 'default': it is not ready"));
    // 30 s from the show, not from the close.
    s.StepSeconds(30 - 10.6 - 0.2);
    ExpectReady(s.Ready(), false);
    // About 10.6 s went by from the show to the end of ShowSlot1For and 19.2 s since, so this
    // stands near 29.8 s; 0.3 s more passes the cap of 30.
    s.StepSeconds(0.3);
    ExpectReady(s.Ready(), true);

    // The other network's interstitial holds the first one's alike.
    s.placements.Show(s.Owner());
    s.Step();
    s.WaitForAdButtons();
    s.PressKey("escape");
    s.StepSeconds(5);
    EXPECT_FALSE(s.slot2->IsLoaded());
}

TEST(InterstitialCap, NoCapWithZeroAndNoneAfterAShowThatFailed) {
    struct Row {
        const char* name;
        double cap;
        AdOutcome outcome;
    };
    for (const Row& row : std::vector<Row>{{"cap 0", 0, AdOutcome::Finished},
                                           {"a failed show", 60, AdOutcome::Failed}}) {
        SCOPED_TRACE(row.name);
        AdTestConfig config;
        config.interstitialCap = row.cap;
        // Set for slot 1 alone, so the other ads keep the default outcome.
        config.units["slot-1"].outcome = row.outcome;
        CapScene s(config);
        s.slot1->Show();
        s.Step(2);
        // A failed show puts nothing on screen, so there is no ad to close, and Escape would press
        // the game's button instead.
        if (row.outcome != AdOutcome::Failed) {
            s.WaitForAdButtons();
            s.PressKey("escape");
            s.Step(2);
        }
        ExpectReady(s.Ready(), true);
    }
}

TEST(InterstitialCap, VideosWatchedInARowAreNeverCappedNorStartTheCap) {
    CapScene s(AdTestConfig{});
    for (int i = 0; i < 3; ++i) {
        s.units.RewardedVideo().LoadAd({}, "rewarded-unit");
        s.StepSeconds(0.6);
        ASSERT_TRUE(s.units.RewardedVideo().IsLoaded()) << "video " << i + 1;
        s.units.RewardedVideo().Show();
        // Covers the 5 s of video and the half second until its close button takes presses.
        s.StepSeconds(5.6);
        s.PressKey("escape");
        s.Step(2);
    }
    s.units.RewardedVideo().LoadAd({}, "rewarded-unit");
    s.StepSeconds(0.6);
    // The three rounds take about 19 s, well within the default cap of 60 s, so a cap started by
    // one of the videos would still hold here.
    ExpectReady(s.Ready(), true);
}
