/*
 * Creates ad objects and moves their loads and shows on in SampleInput. Each banner or
 * interstitial shares a state record with the network, which holds it weakly: the caller's object
 * owns the record, and its entry drops out of the sweep after that object goes. The objects in
 * turn get only a weak link to the core, so they cannot keep it alive.
 */
#include "platform/ads/simulated_unit_network.h"

#include <utility>

namespace engine {

namespace {

// The states of the objects still held, each once; the ones gone are dropped as it goes.
template <class State, class Visit>
void ForEachLive(std::vector<std::weak_ptr<State>>& states, Visit visit) {
    std::erase_if(states, [](const std::weak_ptr<State>& weak) { return weak.expired(); });
    for (const std::weak_ptr<State>& weak : states)
        if (auto state = weak.lock()) visit(*state);
}

}  // namespace

// core_ is declared before rewarded_ and so built first, which the reference taken here needs.
SimulatedUnitNetwork::SimulatedUnitNetwork(Engine& engine, AdTestConfig config)
    : core_(std::make_shared<AdNetworkCore>(engine, std::move(config), kName)), rewarded_(*core_) {}

SimulatedUnitNetwork::~SimulatedUnitNetwork() = default;

std::unique_ptr<BannerView> SimulatedUnitNetwork::CreateBanner(const std::string& adUnitId,
                                                               AdSize size, AdPosition position) {
    auto state = std::make_shared<SimulatedBanner::State>();
    state->unitId = adUnitId;
    state->size = size;
    state->position = position;
    // Listed before the move below, which leaves this pointer empty.
    banners_.push_back(state);
    return std::make_unique<SimulatedBanner>(core_, std::move(state));
}

std::unique_ptr<InterstitialAd> SimulatedUnitNetwork::CreateInterstitial(
    const std::string& adUnitId) {
    auto state = std::make_shared<SimulatedInterstitial::State>();
    state->unitId = adUnitId;
    interstitials_.push_back(state);
    return std::make_unique<SimulatedInterstitial>(core_, std::move(state));
}

RewardedVideoAd& SimulatedUnitNetwork::RewardedVideo() {
    return rewarded_;
}

void SimulatedUnitNetwork::SampleInput() {
    // Runs what was queued earlier before the steps below can queue more.
    core_->RunDue();
    ForEachLive(banners_, [this](SimulatedBanner::State& banner) {
        SimulatedBanner::NoticeLoad(*core_, banner);
    });
    ForEachLive(interstitials_, [this](SimulatedInterstitial::State& interstitial) {
        SimulatedInterstitial::NoticeLoad(*core_, interstitial);
    });
    rewarded_.NoticeLoad();
    core_->AdvanceShows();
}

}  // namespace engine
