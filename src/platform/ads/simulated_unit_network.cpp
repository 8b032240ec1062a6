#include "platform/ads/simulated_unit_network.h"

#include <utility>

namespace engine {

namespace {

class NothingLoads final : public BannerView, public InterstitialAd, public RewardedVideoAd {
  public:
    void LoadAd(const AdRequest&) override {}
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
    bool IsLoaded() const override { return false; }
    void OnAdClosed(Component&, std::function<void()>) override {}
    void Subscribe(Component&, RewardedVideoEvents) override {}
    void LoadAd(const AdRequest&, const std::string&) override {}
};

}  // namespace

SimulatedUnitNetwork::SimulatedUnitNetwork(Engine& engine, AdTestConfig config)
    : engine_(engine), config_(std::move(config)) {}

SimulatedUnitNetwork::~SimulatedUnitNetwork() = default;

std::unique_ptr<BannerView> SimulatedUnitNetwork::CreateBanner(const std::string&, AdSize,
                                                               AdPosition) {
    return std::make_unique<NothingLoads>();
}

std::unique_ptr<InterstitialAd> SimulatedUnitNetwork::CreateInterstitial(const std::string&) {
    return std::make_unique<NothingLoads>();
}

RewardedVideoAd& SimulatedUnitNetwork::RewardedVideo() {
    static NothingLoads video;
    return video;
}

}  // namespace engine
