/*
 * Runs the game's ads from two sources: ad units (two banners, three interstitials and a rewarded
 * video) from Ads::Units, and the placement network from Ads::Placements. OnCreate starts the
 * placement network; OnStart fixes the banner position, subscribes to the video's events and
 * begins loading interstitials. Interstitials and videos are shown only once loaded, so a request
 * made too early shows nothing, and some methods start a load instead. A finished placement video
 * and the unit video's completed event both end in RewardedVideoComplete, which calls
 * RewardArrived.
 */
#include "ads/MonetizationManager.h"

#include <array>
#include <charconv>

#include "platform/core/call_table.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/json/number_text.h"
#include "state/SharedInstance.h"

namespace game {

using namespace engine;

namespace {

// A reward amount as the network's number prints: 10 as "10", 2.5 as "2.5".
std::string AmountText(double amount) {
    char text[32];
    auto [end, error] = ShortestChars(text, text + sizeof text, amount);
    // The text is cut at `end`, because the characters written are not relied on to be
    // null-terminated.
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

bool IsLoaded(const std::unique_ptr<InterstitialAd>& slot) {
    return slot && slot->IsLoaded();
}

}  // namespace

AdPosition MonetizationManager::NetworkPosition(BannerAdPos position) {
    // By BannerAdPos's number: the network's position of the same name.
    static constexpr std::array<AdPosition, 7> kSameName = {
        AdPosition::Bottom, AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::Center,
        AdPosition::Top,    AdPosition::TopLeft,    AdPosition::TopRight,
    };
    // A negative number turns into a huge size_t, so one bounds check covers both sides: 3 gives
    // Center, 7 or -1 gives Bottom.
    auto index = static_cast<size_t>(position);
    return index < kSameName.size() ? kSameName[index] : AdPosition::Bottom;
}

void MonetizationManager::OnCreate() {
    SharedInstanceRule::KeepTheFirst(instance, *this);
    Ads::Placements().Initialize(UnityGameId, false);
}

void MonetizationManager::OnStart() {
    AssignBannerPoitions();
    SubscribeRewardedVideoEvents();
    LoadInterstitial();
}

// Only `rewarded` and `completed` do more than log.
void MonetizationManager::SubscribeRewardedVideoEvents() {
    RewardedVideoEvents events;
    events.loaded = [] { Log::Info("HandleRewardBasedVideoLoaded event received"); };
    events.failedToLoad = [](const std::string& message) {
        Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    };
    events.opening = [] { Log::Info("HandleRewardBasedVideoOpened event received"); };
    events.started = [] { Log::Info("HandleRewardBasedVideoStarted event received"); };
    events.rewarded = [this](const AdReward& reward) {
        Log::Info("HandleRewardBasedVideoRewarded event received for " + AmountText(reward.amount) +
                  " " + reward.type);
        // Reaches its receivers by method name, so this text must stay equal to the name they are
        // registered under.
        Owner().BroadcastMessage("RewardedVideoComplete");
        // A loaded video plays once, so the next is requested as soon as this one has paid out.
        RequestRewardBasedVideo();
    };
    events.closed = [] { Log::Info("HandleRewardBasedVideoClosed event received"); };
    events.leftApplication = [] {
        Log::Info("HandleRewardBasedVideoLeftApplication event received");
    };
    events.completed = [this] { RewardedVideoComplete(); };
    Video().Subscribe(*this, std::move(events));
}

RewardedVideoAd& MonetizationManager::Video() {
    // The network's one object; taken at start, or at a request that comes before it.
    if (!rewardBasedVideoAd) rewardBasedVideoAd = &Ads::Units().RewardedVideo();
    return *rewardBasedVideoAd;
}

// --- banners ---------------------------------------------------------------------------------

void MonetizationManager::showBannerAd() {
    // A view made earlier would stay on screen with nothing left to hide it.
    if (bannerAd) bannerAd->Destroy();
    // Uses the position AssignBannerPoitions stored, so that must have run first; OnStart sees to
    // it.
    bannerAd = Ads::Units().CreateBanner(BannerAdID, AdSize::Banner, BannerAdPOSITIONS);
    bannerAd->LoadAd(AdRequest{});
    Log::Info("Banner Show Hona Chahia");
}

void MonetizationManager::HideBannerAd() {
    Log::Info("Banner Destroyed");
    // Hiding with no banner up is allowed and only logs. Resetting the pointer afterwards makes a
    // second call harmless.
    if (!bannerAd) return;
    bannerAd->Hide();
    bannerAd->Destroy();
    bannerAd.reset();
}

// Works like showBannerAd on a view of its own, so both banners can be up at once. Its place is
// fixed at the top left, whatever BannerAdPosition says.
void MonetizationManager::ShowBigBannerAd() {
    Log::Info(" big Banner Show Hona Chahia");
    if (BigBanner) BigBanner->Destroy();
    BigBanner =
        Ads::Units().CreateBanner(BigBannerAdID, AdSize::MediumRectangle, AdPosition::TopLeft);
    BigBanner->LoadAd(AdRequest{});
}

void MonetizationManager::HideBigBanner() {
    Log::Info("Banner Big Destroyed");
    if (!BigBanner) return;
    BigBanner->Hide();
    BigBanner->Destroy();
    BigBanner.reset();
}

// Copies the setting once: a later change to BannerAdPosition counts only after this runs again
// and a new banner is made.
void MonetizationManager::AssignBannerPoitions() {
    BannerAdPOSITIONS = NetworkPosition(BannerAdPosition);
}

// --- interstitials ---------------------------------------------------------------------------

void MonetizationManager::LoadInterstitial() {
    RequestInterstitialAds1();
    RequestInterstitialAds2();
    RequestInterstitialAds3();
}

void MonetizationManager::RequestInterstitialAds1() {
    RequestInterstitial(interstitial1, InterstitialAdID[0]);
}

void MonetizationManager::RequestInterstitialAds2() {
    RequestInterstitial(interstitial2, InterstitialAdID[1]);
}

void MonetizationManager::RequestInterstitialAds3() {
    RequestInterstitial(interstitial3, InterstitialAdID[2]);
}

void MonetizationManager::RequestInterstitial(std::unique_ptr<InterstitialAd>& slot,
                                              const std::string& unitId) {
    // Replaces whatever the slot held, even an ad that had loaded and was never shown. The close
    // handler is attached before the load starts, so it is in place by the time the ad can be
    // shown.
    slot = Ads::Units().CreateInterstitial(unitId);
    slot->OnAdClosed(*this, [this] { Interstitial_OnAdClosed(); });
    slot->LoadAd(AdRequest{});
}

// Closing any one of the three reloads them all, not just the slot that was used.
void MonetizationManager::Interstitial_OnAdClosed() {
    LoadInterstitial();
}

bool MonetizationManager::AnyInterstitialLoaded() const {
    return IsLoaded(interstitial1) || IsLoaded(interstitial2) || IsLoaded(interstitial3);
}

// Shows at most one ad, the lowest-numbered loaded slot: with 1 still loading and both 2 and 3
// loaded, 2 is shown and 3 stays for later.
void MonetizationManager::showIntertialPriorityInstertial() {
    if (IsLoaded(interstitial1)) {
        interstitial1->Show();
        Log::Info("First Loaded");
    } else if (IsLoaded(interstitial2)) {
        interstitial2->Show();
        Log::Info("Second Loaded");
    } else if (IsLoaded(interstitial3)) {
        interstitial3->Show();
        Log::Info("Third Loaded");
    } else {
        Log::Info("Nothing is loaaded1");
    }
}

// Prefers the placement network and falls back on the loaded units; with neither ready it does
// nothing.
void MonetizationManager::ShowUnityInstertialMediation() {
    if (Ads::Placements().IsReady())
        ShowUnityInterstitial();
    else if (AnyInterstitialLoaded())
        showIntertialPriorityInstertial();
}

// The same two sources as ShowUnityInstertialMediation, tried in the opposite order.
void MonetizationManager::ShowAdmobInstertialMediation() {
    if (AnyInterstitialLoaded())
        showIntertialPriorityInstertial();
    else if (Ads::Placements().IsReady())
        ShowUnityInterstitial();
}

// Looks at the first slot alone. When that is not loaded, nothing is shown this time and all three
// slots are requested again.
void MonetizationManager::showInterstitialAd() {
    if (IsLoaded(interstitial1)) {
        interstitial1->Show();
        Log::Info("SHOW AD XXX");
    } else {
        LoadInterstitial();
    }
}

void MonetizationManager::ShowUnityInterstitial() {
    PlacementAdNetwork& network = Ads::Placements();
    // Checked here as well, since this method can be called directly by name and not only through
    // the mediation methods.
    if (network.IsReady()) network.Show(*this);
}

// --- rewarded videos -------------------------------------------------------------------------

void MonetizationManager::ShowRewardedVideoMediation() {
    if (Ads::Placements().IsReady(RewardedPlacementId)) {
        ShowUnityRewardedVideo();
    } else if (RewardedVideoAd& video = Video(); video.IsLoaded()) {
        video.Show();
        Log::Info("SHOW AD XXX");
    }
}

void MonetizationManager::ShowUnityRewardedVideo() {
    PlacementAdNetwork& network = Ads::Placements();
    if (!network.IsReady(RewardedPlacementId)) return;
    // The result comes back through the callback, and the reward is decided there, not when the
    // video starts.
    network.Show(*this, RewardedPlacementId,
                 [this](ShowResult result) { HandleShowResult(result); });
}

// Either shows or loads, never both: a call that finds no loaded video only requests one, and a
// later call can show it.
void MonetizationManager::ShowRewardeVideoAd() {
    if (RewardedVideoAd& video = Video(); video.IsLoaded())
        video.Show();
    else
        RequestRewardBasedVideo();
}

void MonetizationManager::LoadRewardedVideoAD() {
    RequestRewardBasedVideo();
}

void MonetizationManager::RequestRewardBasedVideo() {
    Video().LoadAd(AdRequest{}, RewardedAdID);
}

// Only Finished earns the reward; a skipped or failed video is just logged.
void MonetizationManager::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            Log::Info("The ad was successfully shown.");
            RewardedVideoComplete();
            break;
        case ShowResult::Skipped:
            Log::Info("The ad was skipped before reaching the end.");
            break;
        case ShowResult::Failed:
            Log::Error("The ad failed to be shown.");
            break;
    }
}

void MonetizationManager::RewardedVideoComplete() {
    // RewardArrived may be unset, in which case the reward passes without effect.
    if (RewardArrived) RewardArrived();
}

// Lets methods be called by the text of their names. The odd spellings are part of that contract:
// changing one here breaks callers that use the old text. A method left out, such as
// RequestInterstitialAds1, cannot be reached through this table.
const CallTable* MonetizationManager::Calls() const {
    // Built on the first call and shared by all instances, so the returned pointer stays valid
    // until the program ends.
    static const CallTable table = CallTable::Of<MonetizationManager>({
        {"showBannerAd", &MonetizationManager::showBannerAd},
        {"HideBannerAd", &MonetizationManager::HideBannerAd},
        {"ShowBigBannerAd", &MonetizationManager::ShowBigBannerAd},
        {"HideBigBanner", &MonetizationManager::HideBigBanner},
        {"AssignBannerPoitions", &MonetizationManager::AssignBannerPoitions},
        {"LoadInterstitial", &MonetizationManager::LoadInterstitial},
        {"showIntertialPriorityInstertial", &MonetizationManager::showIntertialPriorityInstertial},
        {"ShowUnityInstertialMediation", &MonetizationManager::ShowUnityInstertialMediation},
        {"ShowAdmobInstertialMediation", &MonetizationManager::ShowAdmobInstertialMediation},
        {"showInterstitialAd", &MonetizationManager::showInterstitialAd},
        {"ShowUnityInterstitial", &MonetizationManager::ShowUnityInterstitial},
        {"ShowRewardedVideoMediation", &MonetizationManager::ShowRewardedVideoMediation},
        {"ShowUnityRewardedVideo", &MonetizationManager::ShowUnityRewardedVideo},
        {"ShowRewardeVideoAd", &MonetizationManager::ShowRewardeVideoAd},
        {"LoadRewardedVideoAD", &MonetizationManager::LoadRewardedVideoAD},
        {"RewardedVideoComplete", &MonetizationManager::RewardedVideoComplete},
    });
    return &table;
}

}  // namespace game
