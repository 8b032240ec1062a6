#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_fill.h"
#include "platform/ads/ad_test_config.h"
#include "platform/ads/full_screen_show.h"
#include "platform/core/handle.h"

namespace engine {

class Clock;
class Component;
class Engine;

// One load of an ad unit or placement: done from the first frame after the one it began in
// whose device time has passed its latency; loaded when it is done and filled. Loads go on
// while the app is suspended.
struct AdLoad {
    uint64_t startFrame = 0;
    double readyAt = 0;
    bool fills = false;
    // Set once the network has noticed that it is done.
    bool noticed = false;

    bool Done(const Clock& clock) const;
    bool Loaded(const Clock& clock) const { return fills && Done(clock); }
};

// What both simulated networks share: the settings and fill draws, the device's clock, the
// interstitial cap, the calls into the game and the full-screen shows on screen.
class AdNetworkCore {
  public:
    using ShowReport = std::function<void(const AdShowProgress&)>;

    AdNetworkCore(Engine& engine, AdTestConfig config, std::string name);

    Engine& GetEngine() const { return engine_; }
    const Clock& GetClock() const { return clock_; }
    // "unit network": in log lines and on the test ads.
    const std::string& Name() const { return name_; }
    AdTestConfig::Resolved For(std::string_view unitId) const { return config_.For(unitId); }
    // True while the interstitial cap keeps a loaded interstitial from being ready.
    bool InterstitialCapped() const;

    // The unit's next load, begun now or at an earlier frame and real time.
    AdLoad StartLoad(std::string_view unitId);
    AdLoad StartLoadAt(std::string_view unitId, uint64_t frame, double realTime);
    // True once, in the first look at a load that is done.
    bool NoticeDone(AdLoad& load) const;

    // Runs `call` at the start of the next frame, from the network's input stage: never
    // inside the call that asked, never during a component's step.
    void Later(std::function<void()> call);
    // Whether a call into the game may still reach `owner`.
    static bool Reachable(const Ref<Component>& owner);
    // The network of an ad object the game still holds, or nullptr after an error line
    // naming `what` when that network has been replaced or has gone with its engine.
    static AdNetworkCore* Reach(const std::weak_ptr<AdNetworkCore>& network,
                                const std::string& what);

    // Puts a full-screen ad of the unit on screen and reports its progress from then on; an
    // interstitial that opens starts the interstitial cap. Refused with an error line naming
    // `what` (and false) while another one is up.
    bool StartShow(AdShowKind kind, const std::string& unitId, const std::string& what,
                   ShowReport report);
    // "<network>: cannot show <what>: <why>".
    void RefuseShow(const std::string& what, const std::string& why) const;

    // The network's input stage begins here: the calls queued in earlier frames run (those
    // they queue wait for the next), and the overlay takes the screen's size.
    void RunDue();
    // ...and ends here: the shows move on by the real clock and report, so what they report
    // reaches the game in the next frame.
    void AdvanceShows();

  private:
    struct Call {
        uint64_t dueFrame;
        std::function<void()> call;
    };
    struct ActiveShow {
        std::shared_ptr<FullScreenShow> show;
        ShowReport report;
    };

    Engine& engine_;
    const Clock& clock_;
    AdTestConfig config_;
    std::string name_;
    AdFill fill_;
    std::vector<Call> calls_;
    std::vector<ActiveShow> shows_;
};

}  // namespace engine
