#pragma once

#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_test_config.h"

namespace engine {

class Engine;

// The unit network in test mode: banners, interstitials and a rewarded video drawn as test
// overlays over the game.
class SimulatedUnitNetwork final : public UnitAdNetwork {
  public:
    SimulatedUnitNetwork(Engine& engine, AdTestConfig config = {});
    ~SimulatedUnitNetwork() override;

    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardedVideoAd& RewardedVideo() override;

  private:
    Engine& engine_;
    AdTestConfig config_;
};

}  // namespace engine
