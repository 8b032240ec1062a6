/*
 * Plays one rewarded video at a time and turns what the network reports into queued events for a
 * single subscriber. LoadAd and NoticeLoad cover the loading half, Show and Report the playing
 * half; both send their events through Deliver, which puts them on the core's queue instead of
 * calling handlers on the spot.
 */
#include "platform/ads/simulated_rewarded_video.h"

#include <utility>

#include "platform/core/component.h"

namespace engine {

void SimulatedRewardedVideo::Subscribe(Component& owner, RewardedVideoEvents events) {
    owner_ = owner;
    events_ = std::move(events);
}

void SimulatedRewardedVideo::LoadAd(const AdRequest&, const std::string& adUnitId) {
    // One ad at a time: a load in flight or an ad not yet shown stays.
    if (load_ && (!load_->Done(network_.GetClock()) || IsLoaded())) return;
    // Left alone when the call is ignored above, so the id still names the ad that is held.
    unitId_ = adUnitId;
    load_ = network_.StartLoad(adUnitId);
}

bool SimulatedRewardedVideo::IsLoaded() const {
    return load_ && load_->Loaded(network_.GetClock());
}

void SimulatedRewardedVideo::Show() {
    const std::string what = "rewarded video '" + unitId_ + "'";
    if (showing_) return network_.RefuseShow(what, "it is already showing");
    if (!IsLoaded()) return network_.RefuseShow(what, "it is not loaded");
    auto report = [this](const AdShowProgress& progress) { Report(progress); };
    if (!network_.StartShow(AdShowKind::Video, unitId_, what, report)) return;
    load_.reset();
    showing_ = true;
}

// One report can carry several stages, so the checks are separate and run in playing order: a
// video watched and closed in one step queues its reward before its closing.
void SimulatedRewardedVideo::Report(const AdShowProgress& progress) {
    if (progress.opened) {
        Emit(&RewardedVideoEvents::opening);
        Emit(&RewardedVideoEvents::started);
    }
    if (progress.watched) {
        Deliver([](const RewardedVideoEvents& events) {
            if (events.rewarded) events.rewarded(kReward);
        });
        Emit(&RewardedVideoEvents::completed);
    }
    if (progress.ended) {
        showing_ = false;
        Emit(&RewardedVideoEvents::closed);
    }
}

void SimulatedRewardedVideo::NoticeLoad() {
    if (!load_ || !network_.NoticeDone(*load_)) return;
    if (load_->fills) return Emit(&RewardedVideoEvents::loaded);
    Deliver([](const RewardedVideoEvents& events) {
        if (events.failedToLoad) events.failedToLoad(kNoFill);
    });
}

// The subscriber is looked up when the event runs, not when it is queued, so an event already
// waiting goes to whoever subscribed last.
void SimulatedRewardedVideo::Deliver(std::function<void(const RewardedVideoEvents&)> event) {
    network_.Later([this, event = std::move(event)] {
        if (!AdNetworkCore::Reachable(owner_)) return;
        // A handler may subscribe again, replacing what it runs from.
        const RewardedVideoEvents events = events_;
        event(events);
    });
}

void SimulatedRewardedVideo::Emit(std::function<void()> RewardedVideoEvents::*event) {
    Deliver([event](const RewardedVideoEvents& events) {
        if (events.*event) (events.*event)();
    });
}

}  // namespace engine
