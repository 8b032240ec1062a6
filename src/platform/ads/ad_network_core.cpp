/*
 * Queues calls into the game and moves the full-screen shows on, frame by frame. Later stamps a
 * call with the next frame's number and RunDue runs what has come due; AdvanceShows then collects
 * progress from the shows, whose reports queue further calls. Loads are not ticked: an AdLoad
 * keeps its ready time and is compared with the clock when asked.
 */
#include "platform/ads/ad_network_core.h"

#include <utility>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/interstitial_cap.h"
#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

bool AdLoad::Done(const Clock& clock) const {
    return clock.FrameCount() > startFrame && clock.DeviceTime() >= readyAt;
}

AdNetworkCore::AdNetworkCore(Engine& engine, AdTestConfig config, std::string name)
    : engine_(engine),
      clock_(engine.GetClock()),
      config_(std::move(config)),
      name_(std::move(name)),
      fill_(config_.seed) {
    engine.System<InterstitialCap>();
}

bool AdNetworkCore::InterstitialCapped() const {
    return engine_.System<InterstitialCap>().Holds(config_.interstitialCap);
}

AdLoad AdNetworkCore::StartLoad(std::string_view unitId) {
    return StartLoadAt(unitId, clock_.FrameCount(), clock_.DeviceTime());
}

// Each call counts as one load in the fill draws, so call it once per load. Begun at time 10 with
// a latency of 2, the load is ready at 12, whether it fills or not.
AdLoad AdNetworkCore::StartLoadAt(std::string_view unitId, uint64_t frame, double realTime) {
    const AdTestConfig::Resolved unit = config_.For(unitId);
    return {frame, realTime + unit.loadLatency, fill_.NextLoadFills(unitId, unit.fillChance)};
}

bool AdNetworkCore::NoticeDone(AdLoad& load) const {
    // A look that comes too early does not use up the one notice.
    if (load.noticed || !load.Done(clock_)) return false;
    load.noticed = true;
    return true;
}

void AdNetworkCore::Later(std::function<void()> call) {
    calls_.push_back({clock_.FrameCount() + 1, std::move(call)});
}

bool AdNetworkCore::Reachable(const Ref<Component>& owner) {
    const Component* component = owner.Get();
    return component && !component->Ending();
}

// The lock is released on return, so the pointer owns nothing: use it at once and do not store it.
AdNetworkCore* AdNetworkCore::Reach(const std::weak_ptr<AdNetworkCore>& network,
                                    const std::string& what) {
    if (auto alive = network.lock()) return alive.get();
    Log::Error("ads: " + what + " belongs to an ad network that is no longer installed");
    return nullptr;
}

bool AdNetworkCore::StartShow(AdShowKind kind, const std::string& unitId, const std::string& what,
                              ShowReport report) {
    if (AdOverlay::FullScreenShowing(engine_)) {
        RefuseShow(what, "another ad is on screen");
        return false;
    }
    const AdTestConfig::Resolved unit = config_.For(unitId);
    AdShowSetup setup{kind, name_, unitId, unit.outcome, unit.videoLength};
    // A show whose outcome is Failed does not start the cap.
    if (kind == AdShowKind::Interstitial && unit.outcome != AdOutcome::Failed)
        engine_.System<InterstitialCap>().Opened();
    shows_.push_back({FullScreenShow::Start(engine_, std::move(setup)), std::move(report)});
    return true;
}

void AdNetworkCore::RefuseShow(const std::string& what, const std::string& why) const {
    Log::Error(name_ + ": cannot show " + what + ": " + why);
}

void AdNetworkCore::RunDue() {
    const uint64_t frame = clock_.FrameCount();
    std::vector<Call> due;
    // Due calls are moved out before any of them runs, because a call may use Later, which appends
    // to calls_ and could reallocate it during the walk.
    std::erase_if(calls_, [&](Call& c) {
        if (c.dueFrame > frame) return false;
        due.push_back(std::move(c));
        return true;
    });
    // A call may queue more; they wait for the next frame.
    for (Call& c : due) c.call();
    AdOverlay::FitToScreen(engine_);
}

void AdNetworkCore::AdvanceShows() {
    // A report only queues calls, so the list stays as it is while it is walked.
    for (ActiveShow& active : shows_) active.report(active.show->Advance());
    // Ended shows go only after reporting, so their last progress is delivered.
    std::erase_if(shows_, [](const ActiveShow& active) { return active.show->Ended(); });
}

}  // namespace engine
