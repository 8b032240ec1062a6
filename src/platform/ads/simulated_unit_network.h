#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_network_core.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_test_config.h"

namespace engine {

class Engine;

// The unit network in test mode. Banners are labelled test banners on the ad overlay; an
// interstitial or the rewarded video is a full-screen test ad over the game.
//
// The rewarded video's events, each in a later frame than its cause: `opening` then `started`
// after Show; `rewarded` (kReward) then `completed` once the video has played to its end;
// `closed` when the player closes it or skips it, or when the show fails. `leftApplication`
// never comes: a test ad has nowhere to send the player. A load ends with `loaded`, or
// `failedToLoad` with kNoFill.
class SimulatedUnitNetwork final : public UnitAdNetwork {
  public:
    static constexpr const char* kName = "unit network";
    static constexpr const char* kNoFill = "No fill";
    inline static const AdReward kReward{"coins", 10};

    SimulatedUnitNetwork(Engine& engine, AdTestConfig config = {});
    ~SimulatedUnitNetwork() override;

    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardedVideoAd& RewardedVideo() override;

    // Delivers the events that are due and moves loads and shows on.
    void SampleInput() override;

    struct BannerState;
    struct InterstitialState;
    // Used by the objects this network hands out.
    void LoadBanner(const std::shared_ptr<BannerState>& banner);
    void LoadInterstitial(const std::shared_ptr<InterstitialState>& interstitial);
    bool IsLoaded(const std::optional<AdLoad>& load) const;
    void ShowInterstitial(const std::shared_ptr<InterstitialState>& interstitial);

  private:
    class TestRewardedVideo;

    void NoticeBannerLoads();
    void NoticeInterstitialLoads();

    AdNetworkCore core_;
    std::unique_ptr<TestRewardedVideo> rewarded_;
    std::vector<std::weak_ptr<BannerState>> banners_;
    std::vector<std::weak_ptr<InterstitialState>> interstitials_;
    // The objects handed out reach the network only while it lives.
    std::shared_ptr<SimulatedUnitNetwork*> self_;
};

}  // namespace engine
