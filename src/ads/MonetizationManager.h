#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_networks.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// The ad manager: banners, interstitials and rewarded videos over two ad networks, and the
// choice at each ad moment of which network shows. Callers reach it through `instance` and
// skip the call while none is registered.
class MonetizationManager : public engine::Component {
  public:
    // The wanted place of the small banner, numbered as the designer sees it.
    enum class BannerAdPos : int32_t {
        Bottom = 0,
        BottomLeft = 1,
        BottomRight = 2,
        Center = 3,
        Top = 4,
        TopLeft = 5,
        TopRight = 6,
    };
    // The unit network's position of the same name (it numbers its positions otherwise).
    static engine::AdPosition NetworkPosition(BannerAdPos position);

    static constexpr const char* RewardedPlacementId = "Rewarded_Android";

    std::array<std::string, 3> InterstitialAdID;
    std::string BannerAdID;
    std::string BigBannerAdID;
    std::string RewardedAdID;
    BannerAdPos BannerAdPosition = BannerAdPos::Bottom;

    static inline engine::Ref<MonetizationManager> instance;

    std::string UnityGameId;
    std::string PlacementID = "banner";

    // Where a reward goes: the level selection screen's hand-back, which the scenes set here
    // (the screen sits above this folder). Unset, a reward is only logged.
    static inline std::function<void()> RewardArrived;

    void showBannerAd();
    void HideBannerAd();
    void ShowBigBannerAd();
    void HideBigBanner();
    void AssignBannerPoitions();
    void LoadInterstitial();
    void showIntertialPriorityInstertial();
    void ShowUnityInstertialMediation();
    void ShowAdmobInstertialMediation();
    void showInterstitialAd();
    void ShowUnityInterstitial();
    void ShowRewardedVideoMediation();
    void ShowUnityRewardedVideo();
    void ShowRewardeVideoAd();
    void LoadRewardedVideoAD();
    void RewardedVideoComplete();

    // The small banner's position as the network will place it.
    engine::AdPosition BannerPosition() const { return BannerAdPOSITIONS; }
    // Whether the banners are up (created and not hidden since).
    bool HasBanner() const { return bannerAd != nullptr; }
    bool HasBigBanner() const { return BigBanner != nullptr; }

    const engine::CallTable* Calls() const override;

  protected:
    // Keep the first: it survives scene loads, a later copy destroys its own object. Both
    // initialise the placement network.
    void OnCreate() override;
    // Subscribes the rewarded video's events and preloads the interstitials.
    void OnStart() override;

  private:
    void RequestInterstitialAds1();
    void RequestInterstitialAds2();
    void RequestInterstitialAds3();
    void RequestInterstitial(std::unique_ptr<engine::InterstitialAd>& slot,
                             const std::string& unitId);
    void Interstitial_OnAdClosed();
    void RequestRewardBasedVideo();
    void HandleShowResult(engine::ShowResult result);
    bool AnyInterstitialLoaded() const;
    void SubscribeRewardedVideoEvents();
    engine::RewardedVideoAd& Video();

    std::unique_ptr<engine::BannerView> bannerAd;
    std::unique_ptr<engine::BannerView> BigBanner;
    engine::AdPosition BannerAdPOSITIONS = engine::AdPosition::Bottom;
    engine::RewardedVideoAd* rewardBasedVideoAd = nullptr;
    std::unique_ptr<engine::InterstitialAd> interstitial1;
    std::unique_ptr<engine::InterstitialAd> interstitial2;
    std::unique_ptr<engine::InterstitialAd> interstitial3;
};

}  // namespace game
