#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_network_core.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/handle.h"

namespace engine {

class GameObject;

// A banner view of the unit network: a labelled test banner on the ad overlay from the
// moment its load fills until it is hidden or destroyed (the view's end destroys it too).
class SimulatedBanner final : public BannerView {
  public:
    // What the network watches of a banner while its view lives.
    struct State {
        std::string unitId;
        AdSize size = AdSize::Banner;
        AdPosition position = AdPosition::Bottom;
        std::optional<AdLoad> load;
        bool visible = true;
        bool destroyed = false;
        Ref<GameObject> object;
    };

    SimulatedBanner(std::weak_ptr<AdNetworkCore> network, std::shared_ptr<State> state);
    ~SimulatedBanner() override;

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

    // Puts a banner whose load has just filled on screen; from the network's input stage.
    static void NoticeLoad(AdNetworkCore& network, State& banner);

  private:
    void SetVisible(bool visible);
    std::string What() const;

    std::weak_ptr<AdNetworkCore> network_;
    std::shared_ptr<State> state_;
};

}  // namespace engine
