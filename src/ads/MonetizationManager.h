#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameNamespace.h"

namespace game {

// The ad manager: banners, interstitials and rewarded videos over two ad networks. Callers
// reach it through `instance` and skip the call while none is registered. The networks and
// the placement rules arrive with the ads step; until then no scene places one.
class MonetizationManager : public Component {
  public:
    static inline Ref<MonetizationManager> instance;

    void showBannerAd();
    void HideBannerAd();
    void ShowBigBannerAd();
    void HideBigBanner();
    void LoadInterstitial();
    void LoadRewardedVideoAD();
    void ShowUnityInstertialMediation();
    void ShowAdmobInstertialMediation();
    void ShowRewardedVideoMediation();

  protected:
    // Keep the first: it survives scene loads, a later copy destroys its own object.
    void OnCreate() override;
};

}  // namespace game
