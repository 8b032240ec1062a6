/*
 * Checks the manager's choice of ads, reloads, rewards and banners against the fake networks. A
 * typical test sets what the fakes will fill, places a manager, calls it or the level selection
 * screen, and then reads the fakes' records, the captured log or the open levels. Order matters:
 * loads answer at once, so interstitial fills are set before the manager starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/MonetizationManager.h"
#include "fake_ad_networks.h"
#include "frontend/LevelSelectionHandler.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "state/GameManager.h"

using namespace engine;
using namespace game;
using game::testing::FakePlacementNetwork;
using game::testing::FakeUnitNetwork;

namespace {

constexpr const char* kVideoUnit = "rewarded-unit";

// Gives each test its own engine with both fakes installed, and keeps raw pointers to the fakes so
// tests can steer them after the engine has taken ownership.
class MonetizationManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static handles outlive a test's engine, so they are emptied before the new one is used.
        MonetizationManager::instance.Reset();
        LevelSelectionHandler::Instance.Reset();
        // Routes rewards to the level selection screen; TearDown clears this because it is static
        // too.
        MonetizationManager::RewardArrived = LevelSelectionHandler::RewardTheLiveScreen;
        auto unitNetwork = std::make_unique<FakeUnitNetwork>();
        auto placementNetwork = std::make_unique<FakePlacementNetwork>();
        units = unitNetwork.get();
        placements = placementNetwork.get();
        engine.SetService<UnitAdNetwork>(std::move(unitNetwork));
        engine.SetService<PlacementAdNetwork>(std::move(placementNetwork));
    }
    void TearDown() override { MonetizationManager::RewardArrived = nullptr; }

    // A manager as a scene places it: fields first, then created; one frame starts it.
    MonetizationManager* PlaceManager(const std::string& gameId = "game-1") {
        GameObject& object = engine.CreateObject("MonetizationManager");
        // Inactive while the fields are filled, so the ids are already set when the object is
        // switched on below.
        object.SetActive(false);
        auto& ads = object.AddComponent<MonetizationManager>();
        ads.InterstitialAdID = {"slot-1", "slot-2", "slot-3"};
        ads.BannerAdID = "banner";
        ads.BigBannerAdID = "big-banner";
        ads.RewardedAdID = kVideoUnit;
        ads.UnityGameId = gameId;
        // A handle, because a second manager may be destroyed during the frame; the caller then
        // gets null instead of a dangling pointer.
        Ref<MonetizationManager> placed(ads);
        object.SetActive(true);
        engine.Frame(1.0 / 60);
        return placed.Get();
    }

    // The level selection screen: level k's button LevelObjs[k-1], lock k-1 on it for k >= 2.
    LevelSelectionHandler& OpenLevelSelection() {
        GameObject& root = engine.CreateObject("LevelSelection");
        auto& screen = root.AddComponent<LevelSelectionHandler>();
        for (int level = 1; level <= 9; ++level) {
            GameObject& face = engine.CreateObject("LevelObjs" + std::to_string(level), &root);
            // Level 1 starts clickable and without a lock; levels 2 to 9 start unclickable and
            // with one.
            face.AddComponent<Button>().interactable = level == 1;
            screen.LevelObjs.push_back(Ref<GameObject>(face));
            if (level > 1)
                screen.LockObjs.push_back(Ref<GameObject>(
                    engine.CreateObject("LockObjs" + std::to_string(level - 1), &face)));
        }
        engine.Frame(1.0 / 60);
        return screen;
    }
    // The levels of the screen that are open (clickable and unlocked).
    static std::vector<int> OpenLevels(const LevelSelectionHandler& screen) {
        std::vector<int> open;
        for (int level = 1; level <= 9; ++level) {
            bool clickable =
                screen.LevelObjs[level - 1].Get()->GetComponent<Button>()->interactable;
            // Locks begin at level 2, so level 6 reads LevelObjs[5] and LockObjs[4], while level 1
            // skips the lock test.
            bool locked = level > 1 && screen.LockObjs[level - 2].Get()->ActiveSelf();
            if (clickable && !locked) open.push_back(level);
        }
        return open;
    }

    Engine engine;
    LogCapture log;
    FakeUnitNetwork* units = nullptr;
    FakePlacementNetwork* placements = nullptr;
};

// Covers the eight combinations of what is loaded and which network is preferred. The preferred
// one wins only if it has something to show. In the row true, true, false a unit interstitial
// shows; in false, true, false no slot is loaded, so the placement show takes over.
TEST_F(MonetizationManagerTest, EachInterstitialMomentPicksItsNetworkByWhatIsLoaded) {
    enum class Shown { Second, FirstByPriority, Nothing };
    struct Row {
        bool anySlotLoaded, secondReady, secondPreferred;
        Shown shown;
    };
    const Row rows[] = {
        {true, true, true, Shown::Second},           {true, true, false, Shown::FirstByPriority},
        {true, false, true, Shown::FirstByPriority}, {true, false, false, Shown::FirstByPriority},
        {false, true, true, Shown::Second},          {false, true, false, Shown::Second},
        {false, false, true, Shown::Nothing},        {false, false, false, Shown::Nothing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "A " << row.anySlotLoaded << ", U " << row.secondReady
                                          << ", second preferred " << row.secondPreferred);
        MonetizationManager::instance.Reset();
        // Only slot 2 ever fills, so a show must pass over an empty slot 1.
        units->fills =
            row.anySlotLoaded ? std::set<std::string>{"slot-2"} : std::set<std::string>{};
        placements->defaultReady = row.secondReady;
        placements->shows.clear();
        MonetizationManager* ads = PlaceManager();
        // Ads of earlier rows stay in the fake's list, so the test looks at the increase, while
        // placement shows were cleared above.
        int shownBefore = units->InterstitialShows();
        if (row.secondPreferred)
            ads->ShowUnityInstertialMediation();
        else
            ads->ShowAdmobInstertialMediation();
        bool secondShown = placements->shows.size() == 1 && placements->shows[0].placement.empty();
        bool firstShown = units->InterstitialShows() == shownBefore + 1;
        EXPECT_EQ(secondShown, row.shown == Shown::Second);
        EXPECT_EQ(firstShown, row.shown == Shown::FirstByPriority);
        engine.DestroyImmediate(ads->Owner());
    }
}

// Fills fewer slots from row to row: with slots 2 and 3 filled, the show counts must be 0, 1, 0.
// The last row fills none, and its shownSlot of 0 matches no slot, so the three counts must be 0.
TEST_F(MonetizationManagerTest, PriorityShowsTheFirstLoadedSlotAndSaysWhich) {
    struct Row {
        std::set<std::string> filled;
        int shownSlot;  // 0: none
        const char* line;
    };
    const Row rows[] = {
        {{"slot-1", "slot-2", "slot-3"}, 1, "First Loaded"},
        {{"slot-2", "slot-3"}, 2, "Second Loaded"},
        {{"slot-3"}, 3, "Third Loaded"},
        {{}, 0, "Nothing is loaaded1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        MonetizationManager::instance.Reset();
        units->fills = row.filled;
        MonetizationManager* ads = PlaceManager();
        // Drops the lines logged at start-up, so that only the show's own line is counted.
        log.Clear();
        ads->showIntertialPriorityInstertial();
        for (int slot = 1; slot <= 3; ++slot)
            EXPECT_EQ(units->Newest(slot)->shows, slot == row.shownSlot ? 1 : 0) << slot;
        EXPECT_EQ(log.Count(row.line), 1);
        engine.DestroyImmediate(ads->Owner());
    }
}

// Closes slots 1, 2 and 3 in turn with one manager. A close must replace and reload all three, not
// just the one shown, which also gives the next pass a full set.
TEST_F(MonetizationManagerTest, ClosingAnyInterstitialRequestsAllThreeSlotsAnew) {
    units->fills = {"slot-1", "slot-2", "slot-3"};
    MonetizationManager* ads = PlaceManager();
    for (int slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(slot);
        std::shared_ptr<FakeUnitNetwork::Interstitial> shown = units->Newest(slot);
        // Holding these records keeps them alive, so their addresses cannot be reused by the new
        // ones compared below.
        std::vector<std::shared_ptr<FakeUnitNetwork::Interstitial>> before;
        for (int s = 1; s <= 3; ++s) before.push_back(units->Newest(s));
        // Show slot `slot` by emptying the ones before it.
        for (int s = 1; s < slot; ++s) units->Newest(s)->loaded = false;
        ads->showIntertialPriorityInstertial();
        ASSERT_EQ(shown->shows, 1);
        FakeUnitNetwork::Close(*shown);
        for (int s = 1; s <= 3; ++s) {
            EXPECT_NE(units->Newest(s), before[s - 1]) << "slot " << s << " was not replaced";
            EXPECT_TRUE(units->Newest(s)->loaded) << "slot " << s << " was not loaded";
            EXPECT_TRUE(before[s - 1]->dropped) << "slot " << s << "'s old object is kept";
        }
    }
}

// Neither fake offers a video, so a click must leave no show, no request, no log line and no newly
// open level.
TEST_F(MonetizationManagerTest, NoRewardedVideoAnywhereDoesNothingAtAll) {
    MonetizationManager* ads = PlaceManager();
    LevelSelectionHandler& screen = OpenLevelSelection();
    int loads = units->videoLoads;
    log.Clear();
    screen.OnRewardVideoClick(6);
    EXPECT_TRUE(placements->shows.empty());
    EXPECT_EQ(units->videoShows, 0);
    EXPECT_EQ(units->videoLoads, loads) << "a request went out";
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_EQ(OpenLevels(screen), std::vector<int>{1});
    (void)ads;
}

// One manager serves the three results. Only Finished may open level 6; Skipped and Failed must
// leave level 1 alone open.
TEST_F(MonetizationManagerTest, APlacementVideoRewardsOnlyWhenFinished) {
    struct Row {
        ShowResult result;
        const char* line;
        LogLevel level;
        std::vector<int> open;
    };
    const Row rows[] = {
        {ShowResult::Finished, "The ad was successfully shown.", LogLevel::Info, {1, 6}},
        {ShowResult::Skipped, "The ad was skipped before reaching the end.", LogLevel::Info, {1}},
        {ShowResult::Failed, "The ad failed to be shown.", LogLevel::Error, {1}},
    };
    placements->readyPlacements = {MonetizationManager::RewardedPlacementId};
    PlaceManager();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // A fresh screen per row, so level 6 opened by Finished cannot carry over to the Skipped
        // row.
        LevelSelectionHandler& screen = OpenLevelSelection();
        screen.OnRewardVideoClick(6);
        ASSERT_EQ(placements->shows.back().placement, MonetizationManager::RewardedPlacementId);
        log.Clear();
        placements->End(row.result);
        EXPECT_EQ(log.Count(row.level, row.line), 1);
        EXPECT_EQ(OpenLevels(screen), row.open);
        engine.DestroyImmediate(screen.Owner());
    }
}

// Raises both events for one video. The first must open level 6 and request the next video; the
// second must leave levels 1 and 6 open as they were.
TEST_F(MonetizationManagerTest, AUnitVideoRewardedAndCompletedHandsTheRewardTwiceHarmlessly) {
    units->fills = {kVideoUnit};
    MonetizationManager* ads = PlaceManager();
    ads->LoadRewardedVideoAD();
    ASSERT_EQ(units->videoUnitId, kVideoUnit);
    LevelSelectionHandler& screen = OpenLevelSelection();
    log.Clear();
    screen.OnRewardVideoClick(6);
    ASSERT_EQ(units->videoShows, 1);
    EXPECT_EQ(log.Count("SHOW AD XXX"), 1);
    // Read after the show, so the increase checked below comes from the reward event.
    int loads = units->videoLoads;
    units->RaiseVideo([](const RewardedVideoEvents& e) { e.rewarded({"coins", 10}); });
    EXPECT_EQ(log.Count("HandleRewardBasedVideoRewarded event received for 10 coins"), 1);
    EXPECT_EQ(units->videoLoads, loads + 1) << "the next video was not requested";
    EXPECT_EQ(OpenLevels(screen), (std::vector<int>{1, 6}));
    units->RaiseVideo([](const RewardedVideoEvents& e) { e.completed(); });
    EXPECT_EQ(OpenLevels(screen), (std::vector<int>{1, 6}));
}

// The screen goes between the request and the result, so the reward arrives with no screen to
// unlock a level on.
TEST_F(MonetizationManagerTest, ARewardAfterTheLevelSelectionHasGoneChangesNothing) {
    placements->readyPlacements = {MonetizationManager::RewardedPlacementId};
    PlaceManager();
    LevelSelectionHandler& screen = OpenLevelSelection();
    screen.OnRewardVideoClick(6);
    engine.DestroyImmediate(screen.Owner());
    placements->End(ShowResult::Finished);
    // Coming back finds the level locked again: the reward was for that visit only.
    EXPECT_EQ(OpenLevels(OpenLevelSelection()), std::vector<int>{1});
}

// The second manager is placed while the first still holds the static handle. It must be gone
// after its first frame and leave the first one's two banners on screen.
TEST_F(MonetizationManagerTest, ALaterSceneCopyGoesAndLeavesTheFirstOnesBanners) {
    MonetizationManager* first = PlaceManager("game-1");
    first->showBannerAd();
    first->ShowBigBannerAd();
    ASSERT_EQ(units->banners.size(), 2u);
    EXPECT_EQ(PlaceManager("game-2"), nullptr) << "the copy is still there";
    EXPECT_EQ(MonetizationManager::instance.Get(), first);
    // Both ids are expected: the copy initialises the placement network before it goes.
    EXPECT_EQ(placements->initialisedWith, (std::vector<std::string>{"game-1", "game-2"}));
    EXPECT_EQ(units->banners.size(), 2u);
    for (const auto& banner : units->banners) EXPECT_TRUE(banner->OnScreen()) << banner->unitId;
}

// Runs the same four calls for the small and the big banner. Two shows create two views; if the
// first were merely covered by the second, a hide would leave it on screen.
TEST_F(MonetizationManagerTest, ShowingABannerAgainReplacesTheEarlierViewSoAHideLeavesNone) {
    struct Row {
        void (MonetizationManager::*show)();
        void (MonetizationManager::*hide)();
        const char* unit;
    };
    const Row rows[] = {
        {&MonetizationManager::showBannerAd, &MonetizationManager::HideBannerAd, "banner"},
        {&MonetizationManager::ShowBigBannerAd, &MonetizationManager::HideBigBanner, "big-banner"},
    };
    MonetizationManager* ads = PlaceManager();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.unit);
        // Forgets the previous row's records; views still alive keep their own share of them.
        units->banners.clear();
        (ads->*row.show)();
        (ads->*row.show)();
        (ads->*row.hide)();
        (ads->*row.hide)();  // a second hide has nothing left to act on
        ASSERT_EQ(units->banners.size(), 2u);
        for (const auto& banner : units->banners) {
            EXPECT_EQ(banner->unitId, row.unit);
            EXPECT_FALSE(banner->OnScreen()) << "a banner stays on screen";
        }
    }
}

// The manager's position enum and the network's are separate types, so each pair is written out by
// name.
TEST_F(MonetizationManagerTest, BannersUseTheirSizesAndTheDesignersPositionByName) {
    struct Row {
        MonetizationManager::BannerAdPos wanted;
        AdPosition placed;
    };
    using Pos = MonetizationManager::BannerAdPos;
    const Row rows[] = {
        {Pos::Bottom, AdPosition::Bottom},
        {Pos::BottomLeft, AdPosition::BottomLeft},
        {Pos::BottomRight, AdPosition::BottomRight},
        {Pos::Center, AdPosition::Center},
        {Pos::Top, AdPosition::Top},
        {Pos::TopLeft, AdPosition::TopLeft},
        {Pos::TopRight, AdPosition::TopRight},
    };
    MonetizationManager* ads = PlaceManager();
    for (const Row& row : rows) {
        ads->BannerAdPosition = row.wanted;
        // Called after the field changes and before the show, so that the new banner is created at
        // this row's position.
        ads->AssignBannerPoitions();
        ads->showBannerAd();
        EXPECT_EQ(units->banners.back()->position, row.placed) << static_cast<int>(row.wanted);
        EXPECT_EQ(units->banners.back()->size, AdSize::Banner);
    }
    ads->ShowBigBannerAd();
    EXPECT_EQ(units->banners.back()->size, AdSize::MediumRectangle);
    // The last row left BannerAdPosition at TopRight, so TopLeft here shows that the big banner
    // does not follow that field.
    EXPECT_EQ(units->banners.back()->position, AdPosition::TopLeft);
}

}  // namespace
