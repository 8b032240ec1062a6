#pragma once

#include <optional>

#include "platform/core/service.h"

namespace engine {

class Clock;
class Engine;

// The frequency cap of full-screen interstitials, as an ad network's dashboard sets it for an
// app: once one has opened, none opens for the cap's seconds of the device's time. One per
// engine, shared by both simulated networks, so the player meets one cap whichever network
// shows. Rewarded videos neither count nor wait: the player asked for them.
class InterstitialCap final : public Service {
  public:
    explicit InterstitialCap(Engine& engine);

    // True while an interstitial opened less than `seconds` ago; never for 0 seconds.
    bool Holds(double seconds) const;
    // An interstitial has just come on screen.
    void Opened();

  private:
    const Clock& clock_;
    std::optional<double> openedAt_;
};

}  // namespace engine
