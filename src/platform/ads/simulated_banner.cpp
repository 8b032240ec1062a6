/*
 * Keeps a test banner on the ad overlay in step with a state record that the view and the network
 * share. The view's calls change that record and any object already on screen; the network later
 * passes the record to NoticeLoad, which makes the object once the load fills. Destroying is
 * final: the flag it sets stops later loads and a late fill alike.
 */
#include "platform/ads/simulated_banner.h"

#include <utility>

#include "platform/ads/ad_overlay.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

SimulatedBanner::SimulatedBanner(std::weak_ptr<AdNetworkCore> network, std::shared_ptr<State> state)
    : network_(std::move(network)), state_(std::move(state)) {}

SimulatedBanner::~SimulatedBanner() {
    Destroy();
}

std::string SimulatedBanner::What() const {
    return "banner '" + state_->unitId + "'";
}

void SimulatedBanner::LoadAd(const AdRequest&) {
    if (state_->destroyed) {
        Log::Error("ads: " + What() + " was destroyed; create a new one to load");
        return;
    }
    if (AdNetworkCore* network = AdNetworkCore::Reach(network_, What()))
        state_->load = network->StartLoad(state_->unitId);
}

void SimulatedBanner::Show() {
    SetVisible(true);
}

void SimulatedBanner::Hide() {
    SetVisible(false);
}

void SimulatedBanner::Destroy() {
    state_->destroyed = true;
    if (GameObject* object = state_->object.Get()) object->GetEngine().Destroy(*object);
    state_->object = nullptr;
}

void SimulatedBanner::SetVisible(bool visible) {
    state_->visible = visible;
    if (GameObject* object = state_->object.Get()) object->SetActive(visible);
}

void SimulatedBanner::NoticeLoad(AdNetworkCore& network, State& banner) {
    if (banner.destroyed || !banner.load || !network.NoticeDone(*banner.load)) return;
    if (!banner.load->fills) {
        Log::Info(network.Name() + ": no fill for banner '" + banner.unitId + "'");
        return;
    }
    // A reload that fills keeps the object already there, so one view never shows two banners.
    if (!banner.object)
        banner.object = AdOverlay::AddBanner(
            network.GetEngine(), banner.size, banner.position,
            "Test banner \u00b7 " + network.Name() + " \u00b7 " + banner.unitId);
    // Applies a Hide or Show that came before there was an object to switch.
    banner.object->SetActive(banner.visible);
}

}  // namespace engine
