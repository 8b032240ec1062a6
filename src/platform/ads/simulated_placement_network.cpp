/*
 * Runs test ads by placement id, with the core doing the loading, showing and timing. Initialize
 * must come first: it fixes the moment that first loads count from. After that, asking about or
 * showing an id creates its record on demand. A show that ends starts the next load and queues the
 * result, which a later SampleInput delivers.
 */
#include "platform/ads/simulated_placement_network.h"

#include <utility>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

SimulatedPlacementNetwork::SimulatedPlacementNetwork(Engine& engine, AdTestConfig config)
    : core_(engine, std::move(config), kName) {}

SimulatedPlacementNetwork::~SimulatedPlacementNetwork() = default;

void SimulatedPlacementNetwork::Initialize(const std::string& gameId, bool testMode) {
    // The first game id wins; repeating the same one is silent.
    if (initialized_) {
        if (gameId != gameId_)
            Log::Warning(std::string(kName) + ": already initialized for game '" + gameId_ +
                         "'; '" + gameId + "' is ignored");
        return;
    }
    initialized_ = true;
    gameId_ = gameId;
    initializedFrame_ = core_.GetClock().FrameCount();
    initializedAt_ = core_.GetClock().DeviceTime();
    Log::Info(std::string(kName) + ": initialized for game '" + gameId + "'" +
              (testMode ? "" : " (test ads only: this build has no live network)"));
    Find(kDefaultPlacement);
}

SimulatedPlacementNetwork::Placement& SimulatedPlacementNetwork::Find(
    const std::string& placementId) const {
    // A later Initialize time would not reach a record already made here, as its load is drawn
    // once and then reused.
    auto found = placements_.find(placementId);
    if (found != placements_.end()) return found->second;
    Placement placement{core_.StartLoadAt(placementId, initializedFrame_, initializedAt_)};
    return placements_.emplace(placementId, placement).first->second;
}

bool SimulatedPlacementNetwork::IsReady() const {
    return IsReady(kDefaultPlacement);
}

bool SimulatedPlacementNetwork::IsReady(const std::string& placementId) const {
    // Must precede Find, which would otherwise record a load starting at frame 0 and time 0.
    if (!initialized_) return false;
    const Placement& placement = Find(placementId);
    // The cap holds back the default placement alone; named ones ignore it.
    if (placementId == kDefaultPlacement && core_.InterstitialCapped()) return false;
    return !placement.showing && placement.load.Loaded(core_.GetClock());
}

void SimulatedPlacementNetwork::Show(Component& owner, std::function<void(ShowResult)> result) {
    Show(owner, kDefaultPlacement, std::move(result));
}

// A show refused by these checks never calls `result`.
void SimulatedPlacementNetwork::Show(Component& owner, const std::string& placementId,
                                     std::function<void(ShowResult)> result) {
    const std::string what = "placement '" + placementId + "'";
    if (!initialized_) return core_.RefuseShow(what, "the network is not initialized");
    Placement& placement = Find(placementId);
    // IsReady is false for a showing placement too, so this test comes first to give the exact
    // reason.
    if (placement.showing) return core_.RefuseShow(what, "it is already showing");
    if (!IsReady(placementId)) return core_.RefuseShow(what, "it is not ready");
    const AdShowKind kind =
        placementId == kDefaultPlacement ? AdShowKind::Interstitial : AdShowKind::Video;
    auto report = [this, placementId, owner = Ref<Component>(owner),
                   result = std::move(result)](const AdShowProgress& progress) {
        if (!progress.ended) return;
        // Looked up again by id, since this runs after Show has returned.
        Placement& ended = Find(placementId);
        ended.showing = false;
        ended.load = core_.StartLoad(placementId);
        // Queued after the reload, so the callback sees the placement already loading again. The
        // owner is checked at delivery, not now.
        core_.Later([owner, result, how = *progress.ended] {
            if (result && AdNetworkCore::Reachable(owner)) result(how);
        });
    };
    if (core_.StartShow(kind, placementId, what, std::move(report))) placement.showing = true;
}

void SimulatedPlacementNetwork::SampleInput() {
    // Runs before the shows advance, so a result queued by AdvanceShows waits for the next call.
    core_.RunDue();
    for (auto& [id, placement] : placements_)
        if (core_.NoticeDone(placement.load) && !placement.load.fills)
            Log::Info(std::string(kName) + ": no fill for placement '" + id + "'");
    core_.AdvanceShows();
}

}  // namespace engine
