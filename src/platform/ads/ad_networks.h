#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/service.h"

namespace engine {

class Component;

// The two ad networks the game reaches, as interfaces: a simulated network stands behind
// each today, and a real network's SDK can take its place without the game noticing.
//
// Delivery rule for both: every event and result callback runs on the main thread at the
// start of a later frame than the one it happened in (never inside the call that caused it,
// never during a component's step), and never once the component that subscribed or asked
// has been destroyed. One show ends exactly once: a closed event, or one result. Showing an
// ad that is not loaded (or not ready), or one already showing, logs an error line and shows
// nothing.

// --- The unit network: banners, interstitials and a rewarded video, by ad-unit id ----------

// Screen positions, numbered as this network numbers them.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// Banner sizes in density-independent points: 320 x 50 and 300 x 250.
enum class AdSize { Banner, MediumRectangle };

// A fresh default request: no keywords, no targeting.
struct AdRequest {};

struct AdReward {
    std::string type;
    double amount = 0;
};

// A banner overlay. It stays on screen across scene loads from its load until it is hidden
// or destroyed; destroying the view object destroys the banner.
class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

// One interstitial of one ad unit. Destroying the object drops its subscription; an ad it
// is showing stays on screen until the player closes it.
class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // Raised once for each show, when the ad has been closed.
    virtual void OnAdClosed(Component& owner, std::function<void()> closed) = 0;
};

// The eight events of the rewarded video; an empty one is not called.
struct RewardedVideoEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;
    std::function<void(const AdReward& reward)> rewarded;
    std::function<void()> closed;
    std::function<void()> leftApplication;
    std::function<void()> completed;
};

// The one rewarded-video object of the whole app.
class RewardedVideoAd {
  public:
    virtual ~RewardedVideoAd() = default;
    // Replaces any earlier subscription.
    virtual void Subscribe(Component& owner, RewardedVideoEvents events) = 0;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class UnitAdNetwork : public FrameSystem {
  public:
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual RewardedVideoAd& RewardedVideo() = 0;
};

// --- The placement network: a game id and placements, ready test and show -----------------

enum class ShowResult { Failed, Skipped, Finished };

class PlacementAdNetwork : public FrameSystem {
  public:
    // Starts loading every placement of the game. A second call with the same id does nothing.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // The default placement (the one shown as an interstitial), or a named one.
    virtual bool IsReady() const = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    // `result` (may be empty) is called once when the show ends, unless `owner` has gone.
    virtual void Show(Component& owner, std::function<void(ShowResult)> result = {}) = 0;
    virtual void Show(Component& owner, const std::string& placementId,
                      std::function<void(ShowResult)> result) = 0;
};

// The networks of the current engine: the services the runner installed, else simulated
// networks with the default test configuration, installed on first use.
namespace Ads {
UnitAdNetwork& Units();
PlacementAdNetwork& Placements();
}  // namespace Ads

}  // namespace engine
