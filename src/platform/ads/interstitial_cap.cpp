/*
 * Remembers the device time of the latest interstitial and compares the clock with it on request,
 * so no timer has to run.
 */
#include "platform/ads/interstitial_cap.h"

#include "platform/core/engine.h"

namespace engine {

InterstitialCap::InterstitialCap(Engine& engine) : clock_(engine.GetClock()) {}

bool InterstitialCap::Holds(double seconds) const {
    // With a cap of 60 and an opening at 100, 159 is still held and 160 is free.
    return seconds > 0 && openedAt_ && clock_.DeviceTime() < *openedAt_ + seconds;
}

void InterstitialCap::Opened() {
    openedAt_ = clock_.DeviceTime();
}

}  // namespace engine
