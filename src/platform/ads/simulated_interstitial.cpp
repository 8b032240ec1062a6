/*
 * Implements the unit network's interstitial: loading, showing and telling subscribers when it
 * closes. What changes lives in a shared State, which the callbacks hold weakly because the
 * interstitial object may be gone before they run. A filled load is used up by a show that starts,
 * so the next Show needs another LoadAd.
 */
#include "platform/ads/simulated_interstitial.h"

#include <utility>

#include "platform/core/component.h"
#include "platform/core/log.h"

namespace engine {

SimulatedInterstitial::SimulatedInterstitial(std::weak_ptr<AdNetworkCore> network,
                                             std::shared_ptr<State> state)
    : network_(std::move(network)), state_(std::move(state)) {}

SimulatedInterstitial::~SimulatedInterstitial() {
    // Someone else may still hold the state, so its being alive does not prove that the object is.
    // The flag tells callbacks and NoticeLoad to stop.
    state_->dropped = true;
    state_->subscribers.clear();
}

std::string SimulatedInterstitial::What() const {
    return "interstitial '" + state_->unitId + "'";
}

void SimulatedInterstitial::LoadAd(const AdRequest&) {
    AdNetworkCore* network = AdNetworkCore::Reach(network_, What());
    if (!network) return;
    // One ad at a time: a load in flight or an ad not yet shown (capped or not) stays.
    const Clock& clock = network->GetClock();
    // Only a load that is done without an ad is replaced, which is how a caller tries again after
    // no fill.
    if (state_->load && (!state_->load->Done(clock) || state_->load->Loaded(clock))) return;
    state_->load = network->StartLoad(state_->unitId);
}

bool SimulatedInterstitial::IsLoaded() const {
    auto network = network_.lock();
    // A capped ad counts as not loaded but is kept, so this can turn true again without another
    // load once the cap has passed.
    return network && state_->load && state_->load->Loaded(network->GetClock()) &&
           !network->InterstitialCapped();
}

void SimulatedInterstitial::Show() {
    AdNetworkCore* network = AdNetworkCore::Reach(network_, What());
    if (!network) return;
    if (state_->showing) return network->RefuseShow(What(), "it is already showing");
    if (!IsLoaded()) return network->RefuseShow(What(), "it is not loaded");
    std::weak_ptr<State> weak = state_;
    auto report = [network, weak](const AdShowProgress& progress) {
        auto state = weak.lock();
        if (!progress.ended || !state) return;
        // Cleared before any handler runs, so a handler that loads or shows the next ad is not
        // refused as already showing.
        state->showing = false;
        network->Later([weak] {
            auto state = weak.lock();
            if (!state) return;
            // A handler may drop the object, or subscribe more for the next show.
            const auto subscribers = state->subscribers;
            for (const auto& subscriber : subscribers) {
                // Tested before each handler, since the one before it may have destroyed the
                // interstitial.
                if (state->dropped) return;
                if (AdNetworkCore::Reachable(subscriber.owner) && subscriber.closed)
                    subscriber.closed();
            }
        });
    };
    // The load is given up only once the show has started; if StartShow returns false, the ad
    // stays for another try.
    if (!network->StartShow(AdShowKind::Interstitial, state_->unitId, What(), report)) return;
    state_->load.reset();
    state_->showing = true;
}

void SimulatedInterstitial::OnAdClosed(Component& owner, std::function<void()> closed) {
    // The owner is kept as a Ref and checked before each call, so a handler whose owner can no
    // longer be reached is passed over.
    state_->subscribers.push_back({Ref<Component>(owner), std::move(closed)});
}

void SimulatedInterstitial::NoticeLoad(AdNetworkCore& network, State& interstitial) {
    if (!interstitial.dropped && interstitial.load && network.NoticeDone(*interstitial.load) &&
        !interstitial.load->fills)
        Log::Info(network.Name() + ": no fill for interstitial '" + interstitial.unitId + "'");
}

}  // namespace engine
