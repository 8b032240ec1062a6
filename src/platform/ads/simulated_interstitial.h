#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_network_core.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/handle.h"

namespace engine {

// An interstitial of the unit network: a full-screen test ad, closed by its CloseButton.
// Its closed event comes in a later frame to every subscriber that still lives, unless the
// object has gone by then.
class SimulatedInterstitial final : public InterstitialAd {
  public:
    // What the network watches of an interstitial while its object lives.
    struct State {
        struct Subscriber {
            Ref<Component> owner;
            std::function<void()> closed;
        };
        std::string unitId;
        std::optional<AdLoad> load;
        bool showing = false;
        // The object went: nobody hears its events any more.
        bool dropped = false;
        std::vector<Subscriber> subscribers;
    };

    SimulatedInterstitial(std::weak_ptr<AdNetworkCore> network, std::shared_ptr<State> state);
    ~SimulatedInterstitial() override;

    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override;
    void Show() override;
    void OnAdClosed(Component& owner, std::function<void()> closed) override;

    // Logs a load that has just come back empty; from the network's input stage.
    static void NoticeLoad(AdNetworkCore& network, State& interstitial);

  private:
    std::string What() const;

    std::weak_ptr<AdNetworkCore> network_;
    std::shared_ptr<State> state_;
};

}  // namespace engine
