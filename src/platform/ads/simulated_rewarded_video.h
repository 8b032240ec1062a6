#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ads/ad_network_core.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/handle.h"

namespace engine {

// The unit network's rewarded video: a full-screen test video. Its events, each in a later
// frame than its cause: `opening` then `started` after Show; `rewarded` (kReward) then
// `completed` once the video has played to its end; `closed` when the player closes or
// skips it, or when the show fails. `leftApplication` never comes: a test ad has nowhere to
// send the player. A load ends with `loaded`, or `failedToLoad` with kNoFill.
class SimulatedRewardedVideo final : public RewardedVideoAd {
  public:
    static constexpr const char* kNoFill = "No fill";
    inline static const AdReward kReward{"coins", 10};

    // The network outlives the video: it owns it.
    explicit SimulatedRewardedVideo(AdNetworkCore& network) : network_(network) {}

    void Subscribe(Component& owner, RewardedVideoEvents events) override;
    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override;
    void Show() override;

    // Reports a load that has just ended; from the network's input stage.
    void NoticeLoad();

  private:
    // In the next frame, to the subscriber of that moment, while it lives.
    void Deliver(std::function<void(const RewardedVideoEvents&)> event);
    void Emit(std::function<void()> RewardedVideoEvents::*event);
    void Report(const AdShowProgress& progress);

    AdNetworkCore& network_;
    Ref<Component> owner_;
    RewardedVideoEvents events_;
    std::string unitId_;
    std::optional<AdLoad> load_;
    bool showing_ = false;
};

}  // namespace engine
