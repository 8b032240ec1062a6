/*
 * Runs the simulated placement network through initializing, loading, showing and reporting
 * results, and also checks the static lookups that find or install ad networks. A placement has to
 * be initialized and loaded before Show takes it; its result comes in a later frame, and the
 * placement then loads itself again. Outcomes are set per placement in the config, while lambdas
 * play the part of the player. Refused shows are checked through the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ad_scene.h"
#include "platform/ads/ad_overlay.h"

using namespace engine;

namespace {

constexpr const char* kRewarded = "Rewarded_Android";
constexpr const char* kVideo = "AdOverlay/AdRewardedVideo";
constexpr const char* kInterstitial = "AdOverlay/AdInterstitial";

// One show: the outcome set for the placement, what the player does while it is up, and the single
// result expected. The two can differ: a video set to Finished still gives Skipped when the player
// presses its skip button.
struct ResultCase {
    const char* name;
    std::string placement;
    AdOutcome outcome;
    std::function<void(AdScene&)> play;
    ShowResult result;
};

// Turns results into words so that a mismatch prints readable text; a value that is neither
// finished nor skipped reads as failed.
const char* Name(ShowResult r) {
    return r == ShowResult::Finished ? "finished" : r == ShowResult::Skipped ? "skipped" : "failed";
}

}  // namespace

TEST(PlacementNetwork, EachShowEndsWithOneResultInALaterFrame) {
    const std::vector<ResultCase> table = {
        {"rewarded video watched and closed", kRewarded, AdOutcome::Finished,
         [](AdScene& s) {
             // Just past the default video length of 5 s, when the close button is there to click.
             s.StepSeconds(5.1);
             ASSERT_TRUE(s.Click(std::string(kVideo) + "/CloseButton"));
         },
         ShowResult::Finished},
        {"rewarded video skipped by the player", kRewarded, AdOutcome::Finished,
         [](AdScene& s) { ASSERT_TRUE(s.Click(std::string(kVideo) + "/SkipButton")); },
         ShowResult::Skipped},
        {"rewarded video skipped by itself", kRewarded, AdOutcome::Skipped,
         [](AdScene& s) { s.StepSeconds(1.1); }, ShowResult::Skipped},
        {"rewarded video that fails", kRewarded, AdOutcome::Failed,
         [](AdScene& s) { EXPECT_FALSE(s.Find(kVideo)); }, ShowResult::Failed},
        {"default placement closed", "default", AdOutcome::Finished,
         [](AdScene& s) { ASSERT_TRUE(s.Click(std::string(kInterstitial) + "/CloseButton")); },
         ShowResult::Finished},
        {"default placement closing by itself", "default", AdOutcome::Skipped,
         [](AdScene& s) { s.StepSeconds(1.1); }, ShowResult::Skipped},
    };
    for (const ResultCase& row : table) {
        SCOPED_TRACE(row.name);
        AdTestConfig config;
        // The unit settings are keyed by placement id here, as they are by ad-unit id for the
        // other network.
        config.units[row.placement].outcome = row.outcome;
        // A placement must be ready again soon after its show, which the default cap of 60 s would
        // prevent for the default placement.
        config.interstitialCap = 0;
        AdScene s(config);
        s.placements.Initialize("game-id", true);
        s.StepSeconds(0.6);
        ASSERT_TRUE(s.placements.IsReady(row.placement));
        std::vector<ShowResult> results;
        s.placements.Show(s.Owner(), row.placement, [&](ShowResult r) { results.push_back(r); });
        EXPECT_TRUE(results.empty()) << "a result inside Show";
        EXPECT_FALSE(s.placements.IsReady(row.placement)) << "ready while it shows";
        s.Step();
        // Runs for rows without a click too, so their own 1.1 s starts about half a second into
        // the show.
        s.WaitForAdButtons();
        row.play(s);
        s.Step(2);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_STREQ(Name(results[0]), Name(row.result));
        // Long enough for a stray second result to turn up and for the 0.5 s reload to finish.
        s.StepSeconds(6);
        EXPECT_EQ(results.size(), 1u);
        EXPECT_FALSE(s.Find(kVideo));
        EXPECT_FALSE(s.Find(kInterstitial));
        EXPECT_TRUE(s.placements.IsReady(row.placement)) << "not loaded again after the show";
    }
}

TEST(PlacementNetwork, ReadyOnlyAfterInitializeAndItsLatencyAndAgainAfterEachShow) {
    AdTestConfig config;
    config.loadLatency = 2;
    config.interstitialCap = 0;
    AdScene s(config);
    // Longer than the latency of 2 s, to show that the wait does not begin before Initialize.
    s.StepSeconds(3);
    EXPECT_FALSE(s.placements.IsReady());
    s.placements.Show(s.Owner());
    EXPECT_TRUE(
        s.log.Contains("placement network: cannot show placement 'default': the network "
                       "is not initialized"));
    s.placements.Initialize("game-id", true);
    s.StepSeconds(1.9);
    EXPECT_FALSE(s.placements.IsReady());
    // The rewarded placement is first named here, 1.9 s in. It is ready 0.2 s later all the same,
    // so its latency ran from Initialize and not from this question.
    EXPECT_FALSE(s.placements.IsReady(kRewarded));
    s.StepSeconds(0.2);
    EXPECT_TRUE(s.placements.IsReady());
    EXPECT_TRUE(s.placements.IsReady(kRewarded)) << "a placement first named late is not ready";
    s.placements.Show(s.Owner());
    s.Step();
    s.WaitForAdButtons();
    ASSERT_TRUE(s.Click(std::string(kInterstitial) + "/CloseButton"));
    // The latency starts over once the show has ended: still loading after 1.9 s, ready after 2.1
    // s.
    s.StepSeconds(1.9);
    EXPECT_FALSE(s.placements.IsReady());
    s.StepSeconds(0.2);
    EXPECT_TRUE(s.placements.IsReady());
}

TEST(PlacementNetwork, ShowNotReadyOrAlreadyShowingIsAnErrorAndNoSecondShow) {
    AdTestConfig config;
    // With a fill chance of 0 this placement never loads, so it stays unready although the network
    // is initialized.
    config.units["Empty"].fillChance = 0;
    config.interstitialCap = 0;
    AdScene s(config);
    s.placements.Initialize("game-id", true);
    s.StepSeconds(0.6);
    int results = 0;
    auto count = [&](ShowResult) { ++results; };
    s.placements.Show(s.Owner(), "Empty", count);
    EXPECT_TRUE(
        s.log.Contains("placement network: cannot show placement 'Empty': it is not ready"));
    s.placements.Show(s.Owner(), kRewarded, count);
    // The first call above takes the screen at once, before a frame has run, so this one and the
    // next are refused with different messages.
    s.placements.Show(s.Owner(), kRewarded, count);
    s.placements.Show(s.Owner(), count);
    EXPECT_EQ(s.log.Count(LogLevel::Error, "'Rewarded_Android': it is already showing"), 1);
    EXPECT_EQ(s.log.Count(LogLevel::Error, "'default': another ad is on screen"), 1);
    s.Step();
    EXPECT_EQ(AdOverlay::Root(s.engine).ChildCount(), 1u);
    s.WaitForAdButtons();
    s.Click(std::string(kVideo) + "/SkipButton");
    s.Step(3);
    // Three of the four calls that passed this callback were refused; a refused show logs an error
    // and gives no result.
    EXPECT_EQ(results, 1);

    // The other network's ad on screen counts too: one full-screen ad at a time.
    auto interstitial = s.units.CreateInterstitial("slot-1");
    interstitial->LoadAd({});
    s.StepSeconds(0.6);
    interstitial->Show();
    s.placements.Show(s.Owner(), count);
    // The count of 2 includes the refusal logged earlier in this test.
    EXPECT_EQ(s.log.Count(LogLevel::Error, "'default': another ad is on screen"), 2);
}

TEST(PlacementNetwork, NoResultReachesAnOwnerDestroyedDuringTheShow) {
    AdScene s;
    s.placements.Initialize("game-id", true);
    s.StepSeconds(0.6);
    AdOwner& owner = s.Owner();
    bool called = false;
    s.placements.Show(owner, kRewarded, [&](ShowResult) { called = true; });
    s.Step();
    s.WaitForAdButtons();
    s.Click(std::string(kVideo) + "/SkipButton");
    // The result is queued when its owner goes.
    s.engine.Destroy(owner.Owner());
    // Delivers what was queued; the callback is tied to its owner and must be dropped along with
    // it.
    s.Step(3);
    EXPECT_FALSE(called);
}

TEST(PlacementNetwork, SecondInitializeWithAnotherIdIsIgnoredWithAWarning) {
    AdScene s;
    s.placements.Initialize("game-id", true);
    // Repeating the same id is harmless and logs no second "initialized" line.
    s.placements.Initialize("game-id", true);
    s.placements.Initialize("other-id", false);
    EXPECT_EQ(s.log.Count(LogLevel::Info, "initialized for game"), 1);
    EXPECT_TRUE(s.log.Contains("already initialized for game 'game-id'; 'other-id' is ignored"));
}

TEST(Ads, LookupsGiveTheInstalledNetworksElseInstallDefaultOnesOnFirstUse) {
    {
        // Scoped so that this scene and its engine are gone before the plain engine below is
        // created.
        AdScene s;
        EXPECT_EQ(&Ads::Units(), &s.units);
        EXPECT_EQ(&Ads::Placements(), &s.placements);
    }
    Engine engine;
    // Nothing was installed in this engine, so the first lookup creates the network and later ones
    // have to return the same object.
    PlacementAdNetwork& placements = Ads::Placements();
    EXPECT_EQ(&Ads::Placements(), &placements);
    EXPECT_EQ(&Ads::Units(), &Ads::Units());
    placements.Initialize("game-id", true);
    // 31 frames are about 0.517 s, just over the default latency; 30 would land right on it.
    for (int i = 0; i < 31; ++i) engine.Frame(1.0 / 60);
    EXPECT_TRUE(placements.IsReady()) << "the defaults: every placement fills after 0.5 s";
}
