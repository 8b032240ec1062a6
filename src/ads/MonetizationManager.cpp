#include "ads/MonetizationManager.h"

#include "state/SharedInstance.h"

namespace game {

void MonetizationManager::OnCreate() {
    SharedInstanceRule::KeepTheFirst(instance, *this);
}

// The ad networks are not connected yet: these requests have nothing to show.
void MonetizationManager::showBannerAd() {}
void MonetizationManager::HideBannerAd() {}
void MonetizationManager::ShowBigBannerAd() {}
void MonetizationManager::HideBigBanner() {}
void MonetizationManager::LoadInterstitial() {}
void MonetizationManager::LoadRewardedVideoAD() {}
void MonetizationManager::ShowUnityInstertialMediation() {}
void MonetizationManager::ShowAdmobInstertialMediation() {}
void MonetizationManager::ShowRewardedVideoMediation() {}

}  // namespace game
