/*
 * Stands in for two kinds of ad network so that tests can drive ads without a real service. The
 * banner and interstitial objects handed to the game are thin wrappers that write to shared
 * records; the video and the placement shows write to the network itself. A test sets what fills
 * or is ready, lets the game load and show, then delivers the outcome through Close, RaiseVideo or
 * End. Show never delivers one by itself.
 */
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/ad_networks.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game::testing {

// Ad networks that do what the test says: every unit fills or not by `fills`, loads answer at
// once, and shows end when the test ends them. Everything made is kept for the test to read,
// also after the game has dropped it.
class FakeUnitNetwork : public engine::UnitAdNetwork {
  public:
    struct Banner {
        std::string unitId;
        engine::AdSize size = engine::AdSize::Banner;
        engine::AdPosition position = engine::AdPosition::Bottom;
        int loads = 0;
        bool hidden = false;
        bool destroyed = false;
        // True after one load; Hide makes it false and Show true again, but a destroyed banner
        // stays off, since the view never resets that flag.
        bool OnScreen() const { return loads > 0 && !hidden && !destroyed; }
    };
    struct Interstitial {
        std::string unitId;
        bool loaded = false;
        bool dropped = false;  // the game let go of the object
        int shows = 0;
        // Whoever registered the closed handler; once it is gone, Close does not call the handler.
        engine::Ref<engine::Component> owner;
        std::function<void()> closed;
    };

    // Unit ids that fill. Read at the moment of a load, so a later change affects only later
    // loads; banners do not consult it.
    std::set<std::string> fills;
    // Shared with the views, so a record can still be read after its view is gone; new ones go at
    // the end.
    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::shared_ptr<Interstitial>> interstitials;

    // The rewarded video.
    bool videoLoaded = false;
    int videoLoads = 0;
    int videoShows = 0;
    std::string videoUnitId;
    engine::Ref<engine::Component> videoOwner;
    engine::RewardedVideoEvents videoEvents;

    std::unique_ptr<engine::BannerView> CreateBanner(const std::string& unitId, engine::AdSize size,
                                                     engine::AdPosition position) override {
        auto state = std::make_shared<Banner>();
        state->unitId = unitId;
        state->size = size;
        state->position = position;
        banners.push_back(state);
        // Names the nested class further down, not the engine's: a member function's body sees the
        // whole class.
        return std::make_unique<BannerView>(state);
    }
    std::unique_ptr<engine::InterstitialAd> CreateInterstitial(const std::string& unitId) override {
        auto state = std::make_shared<Interstitial>();
        state->unitId = unitId;
        interstitials.push_back(state);
        return std::make_unique<InterstitialAd>(*this, state);
    }
    engine::RewardedVideoAd& RewardedVideo() override { return video_; }

    // The newest interstitial of slot n (1 to 3), by its unit id "slot-n".
    std::shared_ptr<Interstitial> Newest(int slot) const {
        // Replaced ads stay in the list, so the search runs from the end; null means no ad with
        // that id is recorded.
        for (auto it = interstitials.rbegin(); it != interstitials.rend(); ++it)
            if ((*it)->unitId == "slot-" + std::to_string(slot)) return *it;
        return nullptr;
    }
    int InterstitialShows() const {
        int shows = 0;
        // Includes dropped ads, so the total does not fall when the game replaces one.
        for (const auto& i : interstitials) shows += i->shows;
        return shows;
    }
    // The player closes an interstitial that is up.
    static void Close(Interstitial& ad) {
        if (ad.dropped || !ad.owner || !ad.closed) return;
        auto closed = ad.closed;  // the handler may replace the object it came from
        closed();
    }
    // The rewarded video raises one of its events, if its subscriber lives.
    void RaiseVideo(const std::function<void(const engine::RewardedVideoEvents&)>& raise) {
        if (!videoOwner) return;
        // A copy, so a handler that subscribes again does not replace the function being run.
        engine::RewardedVideoEvents events = videoEvents;
        raise(events);
    }

  private:
    class BannerView : public engine::BannerView {
      public:
        explicit BannerView(std::shared_ptr<Banner> state) : state_(std::move(state)) {}
        // Dropping the view counts as destroying it, just as Destroy does.
        ~BannerView() override { state_->destroyed = true; }
        void LoadAd(const engine::AdRequest&) override { ++state_->loads; }
        void Show() override { state_->hidden = false; }
        void Hide() override { state_->hidden = true; }
        void Destroy() override { state_->destroyed = true; }

      private:
        std::shared_ptr<Banner> state_;
    };
    class InterstitialAd : public engine::InterstitialAd {
      public:
        InterstitialAd(FakeUnitNetwork& network, std::shared_ptr<Interstitial> state)
            : network_(network), state_(std::move(state)) {}
        ~InterstitialAd() override { state_->dropped = true; }
        void LoadAd(const engine::AdRequest&) override {
            state_->loaded = network_.fills.count(state_->unitId) > 0;
        }
        bool IsLoaded() const override { return state_->loaded; }
        void Show() override {
            // Counted even when nothing is loaded, so a test notices a show of the wrong slot.
            // Clearing loaded means the ad reports ready again only after another load.
            ++state_->shows;
            state_->loaded = false;
        }
        void OnAdClosed(engine::Component& owner, std::function<void()> closed) override {
            state_->owner = engine::Ref<engine::Component>(owner);
            state_->closed = std::move(closed);
        }

      private:
        FakeUnitNetwork& network_;
        std::shared_ptr<Interstitial> state_;
    };
    class Video : public engine::RewardedVideoAd {
      public:
        explicit Video(FakeUnitNetwork& network) : network_(network) {}
        void Subscribe(engine::Component& owner, engine::RewardedVideoEvents events) override {
            // One subscriber at a time: a new one replaces the last.
            network_.videoOwner = engine::Ref<engine::Component>(owner);
            network_.videoEvents = std::move(events);
        }
        void LoadAd(const engine::AdRequest&, const std::string& unitId) override {
            ++network_.videoLoads;
            network_.videoUnitId = unitId;
            network_.videoLoaded = network_.fills.count(unitId) > 0;
        }
        bool IsLoaded() const override { return network_.videoLoaded; }
        void Show() override {
            ++network_.videoShows;
            network_.videoLoaded = false;
        }

      private:
        FakeUnitNetwork& network_;
    };
    // Keeps a reference to its network, so the network must stay at one address; the tests move
    // only the pointer that owns it.
    Video video_{*this};
};

// Keeps readiness for the default placement apart from that for named ones, and records shows
// whose results wait for End.
class FakePlacementNetwork : public engine::PlacementAdNetwork {
  public:
    struct Show {
        std::string placement;  // "" for the default one
        engine::Ref<engine::Component> owner;
        std::function<void(engine::ShowResult)> result;
    };

    // One entry per Initialize call, in order, so a second manager's call can be seen too.
    std::vector<std::string> initialisedWith;
    bool defaultReady = false;
    std::set<std::string> readyPlacements;
    std::vector<Show> shows;

    void Initialize(const std::string& gameId, bool) override { initialisedWith.push_back(gameId); }
    bool IsReady() const override { return defaultReady; }
    bool IsReady(const std::string& placement) const override {
        return readyPlacements.count(placement) > 0;
    }
    void Show(engine::Component& owner, std::function<void(engine::ShowResult)> result) override {
        shows.push_back({"", engine::Ref<engine::Component>(owner), std::move(result)});
    }
    void Show(engine::Component& owner, const std::string& placement,
              std::function<void(engine::ShowResult)> result) override {
        shows.push_back({placement, engine::Ref<engine::Component>(owner), std::move(result)});
    }
    // The latest show ends with `result`, if the one who asked still lives.
    void End(engine::ShowResult result) {
        // The word struct is needed because the Show functions hide the type's name here. At least
        // one show must have been recorded, and its entry stays in the list afterwards.
        const struct Show& show = shows.back();
        if (show.owner && show.result) show.result(result);
    }
};

}  // namespace game::testing
