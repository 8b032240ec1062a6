#pragma once

#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_test_config.h"

namespace engine {

class Engine;

// The placement network in test mode: placements shown as test overlays over the game.
class SimulatedPlacementNetwork final : public PlacementAdNetwork {
  public:
    SimulatedPlacementNetwork(Engine& engine, AdTestConfig config = {});
    ~SimulatedPlacementNetwork() override;

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady() const override;
    bool IsReady(const std::string& placementId) const override;
    void Show(Component& owner, std::function<void(ShowResult)> result = {}) override;
    void Show(Component& owner, const std::string& placementId,
              std::function<void(ShowResult)> result) override;

  private:
    Engine& engine_;
    AdTestConfig config_;
};

}  // namespace engine
