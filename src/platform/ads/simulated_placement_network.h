#pragma once

#include <map>
#include <string>

#include "platform/ads/ad_network_core.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_test_config.h"

namespace engine {

class Engine;

// The placement network in test mode. Initialize starts a load of every placement of the
// game (the simulated dashboard has whatever placement the game names); the default one is
// shown as a full-screen test interstitial, a named one as a test video. The result comes
// in a later frame: Finished when the player closes an interstitial or a watched video,
// Skipped when a video is skipped, Failed when the show fails. Each placement loads again
// as its show ends.
class SimulatedPlacementNetwork final : public PlacementAdNetwork {
  public:
    static constexpr const char* kName = "placement network";
    static constexpr const char* kDefaultPlacement = "default";

    SimulatedPlacementNetwork(Engine& engine, AdTestConfig config = {});
    ~SimulatedPlacementNetwork() override;

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady() const override;
    bool IsReady(const std::string& placementId) const override;
    void Show(Component& owner, std::function<void(ShowResult)> result = {}) override;
    void Show(Component& owner, const std::string& placementId,
              std::function<void(ShowResult)> result) override;

    // Delivers the results that are due and moves the shows on.
    void SampleInput() override;

  private:
    struct Placement {
        AdLoad load;
        bool showing = false;
    };
    // A placement first named after Initialize loads as if from Initialize on: its load is
    // drawn when first asked about, and the draw depends on nothing but the seed and its id.
    Placement& Find(const std::string& placementId) const;

    mutable AdNetworkCore core_;
    std::string gameId_;
    bool initialized_ = false;
    uint64_t initializedFrame_ = 0;
    double initializedAt_ = 0;
    mutable std::map<std::string, Placement, std::less<>> placements_;
};

}  // namespace engine
