/*
 * Exercises the simulated unit network: rewarded videos, interstitials and a banner that outlives
 * it. An ad is loaded, becomes ready after its latency, is spent by Show and reports through
 * events queued for later frames, which are tied to an owner component. VideoEvents records those
 * events as words so that a test can compare the whole sequence. Other tests destroy owners, ads,
 * the overlay or the network midway, load scenes under a show, or start new loads and shows from
 * inside handlers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ad_scene.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ui/text.h"

using namespace engine;

namespace {

constexpr const char* kVideo = "AdOverlay/AdRewardedVideo";
constexpr const char* kInterstitial = "AdOverlay/AdInterstitial";

// Every rewarded-video event as a word, with the frame it came in.
struct VideoEvents {
    // Both lists grow together: the name and the frame at the same index belong to one event.
    std::vector<std::string> names;
    std::vector<uint64_t> frames;

    void Subscribe(RewardedVideoAd& video, Component& owner) {
        // Each handler holds its own copy of this helper, which points back at the VideoEvents, so
        // that object must not move or go away while events can still arrive.
        auto add = [this](std::string name) {
            names.push_back(std::move(name));
            frames.push_back(Time::FrameCount());
        };
        RewardedVideoEvents events;
        events.loaded = [add] { add("loaded"); };
        events.failedToLoad = [add](const std::string& m) { add("failedToLoad " + m); };
        events.opening = [add] { add("opening"); };
        events.started = [add] { add("started"); };
        // The amount is cut to a whole number, so a reward of 10 with type "coins" is recorded as
        // "rewarded 10 coins".
        events.rewarded = [add](const AdReward& r) {
            add("rewarded " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
        };
        events.closed = [add] { add("closed"); };
        events.leftApplication = [add] { add("leftApplication"); };
        events.completed = [add] { add("completed"); };
        video.Subscribe(owner, std::move(events));
    }
};

// An interstitial of "slot-1" loaded and on screen, its closed events counted.
std::unique_ptr<InterstitialAd> ShowInterstitial(AdScene& s, int& closed) {
    auto ad = s.units.CreateInterstitial("slot-1");
    // The counter is captured by reference and has to outlive the ad's events.
    ad->OnAdClosed(s.Owner(), [&closed] { ++closed; });
    ad->LoadAd({});
    s.StepSeconds(0.6);
    ad->Show();
    s.Step();
    // Returns with the ad's buttons awake, so a caller can click or press Escape right away.
    s.WaitForAdButtons();
    return ad;
}

// The rewarded video loaded and on screen.
void ShowVideo(AdScene& s, RewardedVideoAd& video) {
    video.LoadAd({}, "rewarded-unit");
    s.StepSeconds(0.6);
    video.Show();
    s.Step();
    // About half a second of the video has played by the time this returns; the timings in the
    // callers count on it.
    s.WaitForAdButtons();
}

struct VideoCase {
    const char* name;
    AdOutcome outcome;
    // What the player does once the video is up.
    std::function<void(AdScene&)> play;
    // The full sequence, from the load to the end of the show, including events that must be
    // absent: a skipped or failed show has no reward.
    std::vector<std::string> events;
};

}  // namespace

TEST(UnitNetworkRewardedVideo, EventsComeInOrderInLaterFramesAndEachShowEndsOnce) {
    const std::vector<VideoCase> table = {
        {"watched to the end, then closed",
         AdOutcome::Finished,
         [](AdScene& s) {
             s.StepSeconds(5.1);
             EXPECT_FALSE(s.Shown(std::string(kVideo) + "/SkipButton"));
             // The close button appears when the video ends and needs its own half second before
             // it takes a press.
             s.WaitForAdButtons();
             EXPECT_TRUE(s.Click(std::string(kVideo) + "/CloseButton"));
         },
         {"loaded", "opening", "started", "rewarded 10 coins", "completed", "closed"}},
        {"skipped by the player",
         AdOutcome::Finished,
         [](AdScene& s) {
             s.StepSeconds(2);
             EXPECT_FALSE(s.Shown(std::string(kVideo) + "/CloseButton"));
             EXPECT_TRUE(s.Click(std::string(kVideo) + "/SkipButton"));
         },
         {"loaded", "opening", "started", "closed"}},
        {"skipped by itself a second in",
         AdOutcome::Skipped,
         [](AdScene& s) {
             // Checked on both sides of the one second after which the video closes itself: still
             // up at 0.9 s, gone at 1.1 s.
             s.StepSeconds(0.9);
             EXPECT_TRUE(s.Shown(kVideo));
             s.StepSeconds(0.2);
             EXPECT_FALSE(s.Shown(kVideo));
         },
         {"loaded", "opening", "started", "closed"}},
        {"failed: nothing shown",
         AdOutcome::Failed,
         [](AdScene& s) { EXPECT_FALSE(s.Find(kVideo)); },
         {"loaded", "closed"}},
    };
    for (const VideoCase& row : table) {
        SCOPED_TRACE(row.name);
        AdTestConfig config;
        config.outcome = row.outcome;
        AdScene s(config);
        RewardedVideoAd& video = s.units.RewardedVideo();
        VideoEvents seen;
        seen.Subscribe(video, s.Owner());
        video.LoadAd({}, "rewarded-unit");
        s.StepSeconds(0.6);
        ASSERT_TRUE(video.IsLoaded());
        // Remembered so that the events can be shown to come in a later frame than the call
        // itself.
        const uint64_t shownIn = Time::FrameCount();
        video.Show();
        EXPECT_EQ(seen.names.size(), 1u) << "an event came inside Show";
        EXPECT_FALSE(video.IsLoaded()) << "a shown ad is spent";
        s.Step();
        row.play(s);
        // Longer than a whole video, so a reward or a second close arriving late would be in the
        // list compared below.
        s.StepSeconds(8);
        EXPECT_EQ(seen.names, row.events);
        // Starts at 1 because the first event is the load, which came before the show.
        for (size_t i = 1; i < seen.frames.size(); ++i) EXPECT_GT(seen.frames[i], shownIn);
        EXPECT_FALSE(s.Find(kVideo)) << "the overlay stays after the end";
        EXPECT_EQ(s.gameClicks, 0) << "a press on the ad reached the game";
    }
}

TEST(UnitNetworkRewardedVideo, EventsStopOnceTheSubscriberIsDestroyed) {
    AdScene s;
    RewardedVideoAd& video = s.units.RewardedVideo();
    VideoEvents seen;
    AdOwner& owner = s.Owner();
    seen.Subscribe(video, owner);
    video.LoadAd({}, "rewarded-unit");
    s.StepSeconds(0.6);
    video.Show();
    // Its opening and started events are queued when the owner goes.
    s.engine.Destroy(owner.Owner());
    // Lets the video play out and its close button wake up, so the click below really ends the
    // show with nobody listening.
    s.StepSeconds(6);
    s.Click(std::string(kVideo) + "/CloseButton");
    s.Step(3);
    EXPECT_EQ(seen.names, std::vector<std::string>{"loaded"});
}

TEST(UnitNetworkRewardedVideo, NoFillEndsTheLoadWithItsMessage) {
    AdTestConfig config;
    config.fillChance = 0;
    AdScene s(config);
    RewardedVideoAd& video = s.units.RewardedVideo();
    VideoEvents seen;
    seen.Subscribe(video, s.Owner());
    video.LoadAd({}, "rewarded-unit");
    s.StepSeconds(1);
    // The network's message follows the event's name; the load ends with this one event and no
    // "loaded".
    EXPECT_EQ(seen.names, std::vector<std::string>{"failedToLoad No fill"});
    video.Show();
    EXPECT_TRUE(
        s.log.Contains("unit network: cannot show rewarded video 'rewarded-unit': it is "
                       "not loaded"));
    EXPECT_FALSE(s.Find(kVideo));
}

TEST(UnitNetworkInterstitial, LoadsInRealTimeAndClosesOnceInALaterFrame) {
    AdScene s;
    // Game time stands still from here on, so the load and the ad's buttons can work just on real
    // time.
    Time::SetScale(0);
    auto ad = s.units.CreateInterstitial("slot-1");
    int closed = 0;
    ad->OnAdClosed(s.Owner(), [&] { ++closed; });
    ad->LoadAd({});
    // With the 0.2 s that follow, this brackets the default latency of 0.5 s.
    s.StepSeconds(0.4);
    EXPECT_FALSE(ad->IsLoaded()) << "loaded before its latency";
    s.StepSeconds(0.2);
    ASSERT_TRUE(ad->IsLoaded()) << "a time scale of 0 froze the load";
    ad->Show();
    s.Step();
    ASSERT_TRUE(s.Shown(std::string(kInterstitial) + "/CloseButton"));
    auto* label = s.Find(std::string(kInterstitial) + "/AdLabel")->GetComponent<Text>();
    EXPECT_NE(label->text.find("unit network"), std::string::npos);
    EXPECT_NE(label->text.find("slot-1"), std::string::npos);
    // The middle of the 1280x720 screen, away from the ad's button but over the game's button,
    // which fills its canvas.
    s.input.Feed(InputEvent::PointerDown({640, 360}));
    s.input.Feed(InputEvent::PointerUp({640, 360}));
    s.Step();
    s.Step();
    EXPECT_EQ(s.gameClicks, 0) << "the backdrop let a press through to the game";
    s.WaitForAdButtons();
    ASSERT_TRUE(s.Click(std::string(kInterstitial) + "/CloseButton"));
    // The click spends one frame on the press and one on the release. The event is queued in the
    // second and delivered in the next.
    EXPECT_EQ(closed, 0) << "closed inside the click";
    s.Step();
    EXPECT_EQ(closed, 1);
    s.Step(10);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(s.Find(kInterstitial));
    EXPECT_EQ(Time::Scale(), 0) << "the ad changed the game's time scale";
}

TEST(UnitNetworkInterstitial, ShowingOneNotLoadedOrAlreadyShowingIsAnErrorAndNoSecondShow) {
    AdTestConfig uncapped;
    uncapped.interstitialCap = 0;
    AdScene s(uncapped);
    auto ad = s.units.CreateInterstitial("slot-1");
    auto other = s.units.CreateInterstitial("slot-2");
    ad->Show();
    EXPECT_TRUE(
        s.log.Contains("unit network: cannot show interstitial 'slot-1': it is not loaded"));
    ad->LoadAd({});
    other->LoadAd({});
    s.StepSeconds(0.6);
    ad->Show();
    // Loading again during its own show gets the ad ready once more, so the refusal below is
    // because it is still on screen and not because it is unloaded.
    ad->LoadAd({});
    s.StepSeconds(0.6);
    ad->Show();
    // The second interstitial is loaded as well and is turned down just because the screen is
    // taken.
    other->Show();
    EXPECT_EQ(s.log.Count(LogLevel::Error, "'slot-1': it is already showing"), 1);
    EXPECT_EQ(s.log.Count(LogLevel::Error, "'slot-2': another ad is on screen"), 1);
    s.Step();
    EXPECT_EQ(AdOverlay::Root(s.engine).ChildCount(), 1u);
}

TEST(UnitNetworkInterstitial, DestroyedWhileShowingStaysUpUntilClosedAndTellsNobody) {
    AdScene s;
    int closed = 0;
    auto ad = ShowInterstitial(s, closed);
    // The ad on screen does not depend on this object: it stays up and can be closed, but the
    // object's handlers are gone.
    ad.reset();
    s.Step(3);
    ASSERT_TRUE(s.Click(std::string(kInterstitial) + "/CloseButton"));
    s.Step(3);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(s.Find(kInterstitial));
}

TEST(UnitNetworkInterstitial, ClosedHandlerThatLoadsASceneAndShowsAgainKeepsTheOverlay) {
    AdTestConfig uncapped;
    uncapped.interstitialCap = 0;
    AdScene s(uncapped);
    std::unique_ptr<InterstitialAd> ad = s.units.CreateInterstitial("slot-1");
    AdOwner& manager = s.Owner("Manager");
    // The closed handler belongs to this component and loads a scene; without surviving that, the
    // manager and its subscription would go with the old scene.
    s.engine.SurviveSceneLoads(manager.Owner());
    int closed = 0;
    // Kept in a named std::function so that the handler can pass itself on to the next ad.
    std::function<void()> onClosed = [&] {
        ++closed;
        s.engine.GetScenes().Load("Second");
        // The game's refill: a new object for the slot, loaded at once.
        ad = s.units.CreateInterstitial("slot-1");
        // The assignment above has just destroyed the ad whose closed event is being handled, so
        // the network must not depend on that object after the handler returns.
        ad->OnAdClosed(manager, onClosed);
        ad->LoadAd({});
    };
    ad->OnAdClosed(manager, onClosed);
    ad->LoadAd({});
    s.StepSeconds(0.6);
    ad->Show();
    s.Step();
    s.WaitForAdButtons();
    s.Click(std::string(kInterstitial) + "/CloseButton");
    // Leaves time for the closed event to arrive and for the scene load it asks for to take place.
    s.Step(2);
    ASSERT_EQ(closed, 1);
    EXPECT_EQ(s.engine.GetScenes().ActiveName(), "Second");
    s.StepSeconds(0.6);
    // Shows the ad created inside the handler, in the new scene. The overlay must have outlived
    // the load for this to be seen.
    ad->Show();
    s.Step();
    EXPECT_TRUE(s.Shown(kInterstitial)) << "the overlay went with the scene";
    s.WaitForAdButtons();
    s.PressKey("escape");
    s.Step();
    EXPECT_EQ(closed, 2);
}

TEST(UnitNetworkInterstitial, EscapeClosesTheAdAndNotTheGameBeneath) {
    AdScene s;
    int closed = 0;
    auto ad = ShowInterstitial(s, closed);
    // The game's button listens for Escape too, so one key press could close the ad and also click
    // the game.
    s.PressKey("escape");
    s.Step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(s.gameClicks, 0);
    s.PressKey("escape");
    EXPECT_EQ(s.gameClicks, 1) << "with the ad gone, Escape is the game's again";
}

TEST(UnitNetworkRewardedVideo, EscapeSkipsTheVideoAndThenClosesAWatchedOne) {
    AdScene s;
    RewardedVideoAd& video = s.units.RewardedVideo();
    VideoEvents seen;
    seen.Subscribe(video, s.Owner());
    ShowVideo(s, video);
    s.StepSeconds(1);
    s.PressKey("escape");
    s.Step();
    EXPECT_EQ(seen.names.back(), "closed");
    // Loaded, opening, started and closed; a reward would bring more.
    EXPECT_EQ(seen.names.size(), 4u) << "a skipped video rewarded";

    ShowVideo(s, video);
    // Together with the half second spent in ShowVideo this makes about 5.6 s, enough for the 5 s
    // video and for its close button to wake up.
    s.StepSeconds(5.1);
    s.PressKey("escape");
    s.Step();
    EXPECT_EQ(seen.names.back(), "closed");
    // The event just before the close shows that this one was watched to its end and not skipped.
    EXPECT_EQ(seen.names[seen.names.size() - 2], "completed");
    EXPECT_EQ(s.gameClicks, 0);
}

TEST(UnitNetworkRewardedVideo, CountdownShowsWholeSecondsLeftInRealTime) {
    AdTestConfig config;
    config.videoLength = 3;
    AdScene s(config);
    Time::SetScale(0);
    ShowVideo(s, s.units.RewardedVideo());
    auto countdown = [&] {
        return s.Find(std::string(kVideo) + "/Countdown")->GetComponent<Text>()->text;
    };
    // Rounded up: about 0.5 s have played, so 2.5 s are left and shown as 3. After 1.1 s more, 1.4
    // s are left and shown as 2.
    EXPECT_EQ(countdown(), "3");
    s.StepSeconds(1.1);
    EXPECT_EQ(countdown(), "2");
    s.StepSeconds(2);
    EXPECT_EQ(countdown(), "0");
    EXPECT_TRUE(s.Shown(std::string(kVideo) + "/CloseButton"));
}

TEST(UnitNetworkRewardedVideo, OverlayDestroyedUnderAShowEndsItOnceAndTheNextShowRebuildsIt) {
    AdScene s;
    RewardedVideoAd& video = s.units.RewardedVideo();
    VideoEvents seen;
    seen.Subscribe(video, s.Owner());
    ShowVideo(s, video);
    // Takes away the root that holds the ads on screen. The show must end by itself, with a close
    // and without a reward.
    s.engine.Destroy(*s.Find("AdOverlay"));
    s.Step(3);
    EXPECT_EQ(seen.names, (std::vector<std::string>{"loaded", "opening", "started", "closed"}));
    ShowVideo(s, video);
    EXPECT_TRUE(s.Shown(kVideo));
}

TEST(UnitNetwork, ObjectsThatOutliveTheirNetworkRefuseWithAnErrorLine) {
    // Declared outside the block so that they live on when the scene, its engine and the network
    // are destroyed.
    std::unique_ptr<BannerView> banner;
    std::unique_ptr<InterstitialAd> ad;
    {
        AdScene s;
        banner = s.units.CreateBanner("banner-unit", AdSize::Banner, AdPosition::Bottom);
        banner->LoadAd({});
        ad = s.units.CreateInterstitial("slot-1");
        ad->LoadAd({});
        s.StepSeconds(0.6);
        ASSERT_TRUE(ad->IsLoaded());
    }
    LogCapture log;
    // Answers false without a log line; the two errors counted below come from Show and LoadAd.
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    banner->LoadAd({});
    EXPECT_EQ(log.Count(LogLevel::Error, "belongs to an ad network that is no longer installed"),
              2);
    // Destroys both here, with no network left, so their destructors must cope with its absence as
    // well.
    banner.reset();
    ad.reset();
}

TEST(UnitNetworkRewardedVideo, ShowingVideoRunsOnAcrossASceneLoadAndAnAsynchronousOne) {
    AdScene s;
    RewardedVideoAd& video = s.units.RewardedVideo();
    VideoEvents seen;
    seen.Subscribe(video, s.Owner("Manager"));
    // Keeps the subscriber alive through both scene loads; otherwise the closed event would have
    // nobody to reach.
    s.engine.SurviveSceneLoads(*s.Find("Manager"));
    ShowVideo(s, video);
    s.engine.GetScenes().Load("Second");
    s.Step(2);
    EXPECT_TRUE(s.Shown(kVideo));
    std::shared_ptr<AsyncLoad> load = s.engine.GetScenes().LoadAsync("First");
    while (!load->isDone) s.Step();
    EXPECT_TRUE(s.Shown(kVideo));
    // Adds to the time played during the loads, so the video is over and its close button awake.
    s.StepSeconds(5);
    ASSERT_TRUE(s.Click(std::string(kVideo) + "/CloseButton"));
    s.Step();
    EXPECT_EQ(seen.names.back(), "closed");
    EXPECT_EQ(s.engine.GetScenes().ActiveName(), "First");
}

TEST(UnitNetworkRewardedVideo, HandlersThatSubscribeAnewLoadTheNextVideoAndShowItAreSafe) {
    AdScene s;
    RewardedVideoAd& video = s.units.RewardedVideo();
    AdOwner& owner = s.Owner();
    std::vector<std::string> seen;
    RewardedVideoEvents second;
    second.started = [&] { seen.push_back("started"); };
    // The game's reward step asks for the next video while this one is still on screen.
    second.rewarded = [&](const AdReward&) {
        seen.push_back("rewarded");
        // Must not disturb the video still on screen, whose close has yet to come.
        video.LoadAd({}, "rewarded-unit");
    };
    second.closed = [&] {
        seen.push_back("closed");
        // Works at once because the video asked for in the reward handler has loaded in the
        // meantime, and the old show is over when this event arrives.
        video.Show();
    };
    // Runs first for the second show. During the first show the opening event goes to the handler
    // set that is replaced below.
    second.opening = [&] { seen.push_back("opening again"); };
    RewardedVideoEvents first;
    // Replaces the very handler that runs, and goes on using what it holds (a capture large
    // enough to live on the heap, so that running a freed handler shows under the sanitizer).
    first.opening = [&, padding = std::string(200, 'x')] {
        video.Subscribe(owner, second);
        // The empty piece adds nothing to the word but reads the captured string after the
        // replacement, which shows whether the running handler is still alive.
        seen.push_back("opening" + padding.substr(0, 0));
    };
    video.Subscribe(owner, first);
    ShowVideo(s, video);
    // Watched, and the next video loaded, before the player closes this one.
    s.StepSeconds(5.7);
    ASSERT_TRUE(s.Click(std::string(kVideo) + "/CloseButton"));
    s.Step(3);
    // The first show's "started" already comes from the new handlers, as they were swapped in
    // while "opening" ran. The last two entries belong to the video shown from the closed handler.
    EXPECT_EQ(seen, (std::vector<std::string>{"opening", "started", "rewarded", "closed",
                                              "opening again", "started"}));
    EXPECT_TRUE(s.Shown(kVideo)) << "the video loaded during the show did not show";
}
