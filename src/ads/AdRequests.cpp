/*
 * Forwards the panels' ad requests to the shared MonetizationManager, looked up anew at each call,
 * so no caller holds a pointer to it.
 */
#include "ads/AdRequests.h"

#include "ads/MonetizationManager.h"

namespace game::ads {

void AskForInterstitial() {
    if (MonetizationManager* ads = MonetizationManager::instance.Get())
        ads->ShowUnityInstertialMediation();
}

void ShowBigBanner() {
    if (MonetizationManager* ads = MonetizationManager::instance.Get()) ads->ShowBigBannerAd();
}

void HideBigBanner() {
    if (MonetizationManager* ads = MonetizationManager::instance.Get()) ads->HideBigBanner();
}

}  // namespace game::ads
