#include "platform/ads/simulated_unit_network.h"

#include <utility>

#include "platform/ads/ad_overlay.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

struct SimulatedUnitNetwork::BannerState {
    std::string unitId;
    AdSize size;
    AdPosition position;
    std::optional<AdLoad> load;
    bool visible = true;
    bool destroyed = false;
    bool tracked = false;
    Ref<GameObject> object;
};

struct SimulatedUnitNetwork::InterstitialState {
    struct Subscriber {
        Ref<Component> owner;
        std::function<void()> closed;
    };
    std::string unitId;
    std::optional<AdLoad> load;
    bool showing = false;
    // The object went: nobody hears its events any more.
    bool dropped = false;
    bool tracked = false;
    std::vector<Subscriber> subscribers;
};

namespace {

using Network = std::weak_ptr<SimulatedUnitNetwork*>;
using BannerState = SimulatedUnitNetwork::BannerState;
using InterstitialState = SimulatedUnitNetwork::InterstitialState;

std::string Quoted(const std::string& id) {
    return "'" + id + "'";
}

// Reaches the network that made an object, or says why not.
SimulatedUnitNetwork* Reach(const Network& network, const char* what, const std::string& id) {
    if (auto alive = network.lock()) return *alive;
    Log::Error(std::string(SimulatedUnitNetwork::kName) + ": " + what + " " + Quoted(id) +
               " belongs to a network that is no longer installed");
    return nullptr;
}

class TestBanner final : public BannerView {
  public:
    TestBanner(Network network, std::shared_ptr<BannerState> state)
        : network_(std::move(network)), state_(std::move(state)) {}
    ~TestBanner() override { Destroy(); }

    void LoadAd(const AdRequest&) override {
        if (state_->destroyed) {
            Log::Error(std::string(SimulatedUnitNetwork::kName) + ": banner " +
                       Quoted(state_->unitId) + " was destroyed; create a new one to load");
            return;
        }
        if (auto* network = Reach(network_, "banner", state_->unitId)) network->LoadBanner(state_);
    }
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }
    void Destroy() override {
        state_->destroyed = true;
        if (GameObject* object = state_->object.Get()) object->GetEngine().Destroy(*object);
        state_->object = nullptr;
    }

  private:
    void SetVisible(bool visible) {
        state_->visible = visible;
        if (GameObject* object = state_->object.Get()) object->SetActive(visible);
    }

    Network network_;
    std::shared_ptr<BannerState> state_;
};

class TestInterstitial final : public InterstitialAd {
  public:
    TestInterstitial(Network network, std::shared_ptr<InterstitialState> state)
        : network_(std::move(network)), state_(std::move(state)) {}
    ~TestInterstitial() override {
        state_->dropped = true;
        state_->subscribers.clear();
    }

    void LoadAd(const AdRequest&) override {
        if (auto* network = Reach(network_, "interstitial", state_->unitId))
            network->LoadInterstitial(state_);
    }
    bool IsLoaded() const override {
        auto network = network_.lock();
        return network && (*network)->IsLoaded(state_->load);
    }
    void Show() override {
        if (auto* network = Reach(network_, "interstitial", state_->unitId))
            network->ShowInterstitial(state_);
    }
    void OnAdClosed(Component& owner, std::function<void()> closed) override {
        state_->subscribers.push_back({Ref<Component>(owner), std::move(closed)});
    }

  private:
    Network network_;
    std::shared_ptr<InterstitialState> state_;
};

}  // namespace

class SimulatedUnitNetwork::TestRewardedVideo final : public RewardedVideoAd {
  public:
    explicit TestRewardedVideo(SimulatedUnitNetwork& network) : network_(network) {}

    void Subscribe(Component& owner, RewardedVideoEvents events) override {
        owner_ = owner;
        events_ = std::move(events);
    }
    void LoadAd(const AdRequest&, const std::string& adUnitId) override {
        // One ad at a time: a load in flight or an ad not yet shown stays.
        if (load_ && (!load_->Done(network_.core_.GetClock()) || IsLoaded())) return;
        unitId_ = adUnitId;
        load_ = network_.core_.StartLoad(adUnitId);
    }
    bool IsLoaded() const override { return network_.IsLoaded(load_); }
    void Show() override {
        const std::string what = "rewarded video " + Quoted(unitId_);
        if (showing_) return network_.core_.RefuseShow(what, "it is already showing");
        if (!IsLoaded()) return network_.core_.RefuseShow(what, "it is not loaded");
        auto report = [this](const AdShowProgress& progress) {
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
        };
        if (!network_.core_.StartShow(AdShowKind::Video, unitId_, what, report)) return;
        load_.reset();
        showing_ = true;
    }

    // Reports a load that has just ended.
    void NoticeLoad() {
        if (!load_ || !network_.core_.NoticeDone(*load_)) return;
        if (load_->fills) return Emit(&RewardedVideoEvents::loaded);
        Deliver([](const RewardedVideoEvents& events) {
            if (events.failedToLoad) events.failedToLoad(kNoFill);
        });
    }

  private:
    // In the next frame, to the subscriber of that moment, while it lives.
    void Deliver(std::function<void(const RewardedVideoEvents&)> event) {
        network_.core_.Later([this, event = std::move(event)] {
            if (!AdNetworkCore::Reachable(owner_)) return;
            // A handler may subscribe again, replacing what it runs from.
            const RewardedVideoEvents events = events_;
            event(events);
        });
    }
    void Emit(std::function<void()> RewardedVideoEvents::*event) {
        Deliver([event](const RewardedVideoEvents& events) {
            if (events.*event) (events.*event)();
        });
    }

    SimulatedUnitNetwork& network_;
    Ref<Component> owner_;
    RewardedVideoEvents events_;
    std::string unitId_;
    std::optional<AdLoad> load_;
    bool showing_ = false;
};

SimulatedUnitNetwork::SimulatedUnitNetwork(Engine& engine, AdTestConfig config)
    : core_(engine, std::move(config), kName),
      rewarded_(std::make_unique<TestRewardedVideo>(*this)),
      self_(std::make_shared<SimulatedUnitNetwork*>(this)) {}

SimulatedUnitNetwork::~SimulatedUnitNetwork() = default;

std::unique_ptr<BannerView> SimulatedUnitNetwork::CreateBanner(const std::string& adUnitId,
                                                               AdSize size, AdPosition position) {
    auto state = std::make_shared<BannerState>();
    state->unitId = adUnitId;
    state->size = size;
    state->position = position;
    return std::make_unique<TestBanner>(self_, std::move(state));
}

std::unique_ptr<InterstitialAd> SimulatedUnitNetwork::CreateInterstitial(
    const std::string& adUnitId) {
    auto state = std::make_shared<InterstitialState>();
    state->unitId = adUnitId;
    return std::make_unique<TestInterstitial>(self_, std::move(state));
}

RewardedVideoAd& SimulatedUnitNetwork::RewardedVideo() {
    return *rewarded_;
}

void SimulatedUnitNetwork::LoadBanner(const std::shared_ptr<BannerState>& banner) {
    banner->load = core_.StartLoad(banner->unitId);
    if (!banner->tracked) banners_.push_back(banner);
    banner->tracked = true;
}

void SimulatedUnitNetwork::LoadInterstitial(const std::shared_ptr<InterstitialState>& ad) {
    // One ad at a time: a load in flight or an ad not yet shown stays.
    if (ad->load && (!ad->load->Done(core_.GetClock()) || IsLoaded(ad->load))) return;
    ad->load = core_.StartLoad(ad->unitId);
    if (!ad->tracked) interstitials_.push_back(ad);
    ad->tracked = true;
}

bool SimulatedUnitNetwork::IsLoaded(const std::optional<AdLoad>& load) const {
    return load && load->Loaded(core_.GetClock());
}

void SimulatedUnitNetwork::ShowInterstitial(const std::shared_ptr<InterstitialState>& ad) {
    const std::string what = "interstitial " + Quoted(ad->unitId);
    if (ad->showing) return core_.RefuseShow(what, "it is already showing");
    if (!IsLoaded(ad->load)) return core_.RefuseShow(what, "it is not loaded");
    std::weak_ptr<InterstitialState> weak = ad;
    auto report = [this, weak](const AdShowProgress& progress) {
        auto ad = weak.lock();
        if (!progress.ended || !ad) return;
        ad->showing = false;
        core_.Later([weak] {
            auto ad = weak.lock();
            if (!ad) return;
            // A handler may drop the object, or subscribe more for the next show.
            const auto subscribers = ad->subscribers;
            for (const auto& subscriber : subscribers) {
                if (ad->dropped) return;
                if (AdNetworkCore::Reachable(subscriber.owner) && subscriber.closed)
                    subscriber.closed();
            }
        });
    };
    if (!core_.StartShow(AdShowKind::Interstitial, ad->unitId, what, report)) return;
    ad->load.reset();
    ad->showing = true;
}

void SimulatedUnitNetwork::NoticeBannerLoads() {
    std::erase_if(banners_, [](const std::weak_ptr<BannerState>& weak) {
        auto banner = weak.lock();
        return !banner || banner->destroyed;
    });
    for (const auto& weak : banners_) {
        auto banner = weak.lock();
        if (!banner->load || !core_.NoticeDone(*banner->load)) continue;
        if (!banner->load->fills) {
            Log::Info(std::string(kName) + ": no fill for banner " + Quoted(banner->unitId));
            continue;
        }
        if (!banner->object)
            banner->object = AdOverlay::AddBanner(
                core_.GetEngine(), banner->size, banner->position,
                std::string("Test banner \u00b7 ") + kName + " \u00b7 " + banner->unitId);
        banner->object->SetActive(banner->visible);
    }
}

void SimulatedUnitNetwork::NoticeInterstitialLoads() {
    std::erase_if(interstitials_, [](const std::weak_ptr<InterstitialState>& weak) {
        auto ad = weak.lock();
        return !ad || ad->dropped;
    });
    for (const auto& weak : interstitials_) {
        auto ad = weak.lock();
        if (ad->load && core_.NoticeDone(*ad->load) && !ad->load->fills)
            Log::Info(std::string(kName) + ": no fill for interstitial " + Quoted(ad->unitId));
    }
}

void SimulatedUnitNetwork::SampleInput() {
    core_.RunDue();
    NoticeBannerLoads();
    NoticeInterstitialLoads();
    rewarded_->NoticeLoad();
    core_.AdvanceShows();
}

}  // namespace engine
