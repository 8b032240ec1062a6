#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network_core.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_test_config.h"
#include "platform/ads/simulated_banner.h"
#include "platform/ads/simulated_interstitial.h"
#include "platform/ads/simulated_rewarded_video.h"

namespace engine {

class Engine;

// The unit network in test mode. Banners are labelled test banners on the ad overlay; an
// interstitial or the rewarded video is a full-screen test ad over the game (see
// SimulatedRewardedVideo for the order of its events). The objects it hands out outlive it
// safely: once it has gone their calls log an error line and do nothing.
class SimulatedUnitNetwork final : public UnitAdNetwork {
  public:
    static constexpr const char* kName = "unit network";

    SimulatedUnitNetwork(Engine& engine, AdTestConfig config = {});
    ~SimulatedUnitNetwork() override;

    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardedVideoAd& RewardedVideo() override;

    // Delivers the events that are due and moves loads and shows on.
    void SampleInput() override;

  private:
    std::shared_ptr<AdNetworkCore> core_;
    SimulatedRewardedVideo rewarded_;
    std::vector<std::weak_ptr<SimulatedBanner::State>> banners_;
    std::vector<std::weak_ptr<SimulatedInterstitial::State>> interstitials_;
};

}  // namespace engine
