#pragma once

// The ad manager's requests that the game's panels make, each skipped while no ad manager is
// registered.
namespace game::ads {

// Shows an interstitial: the placement network's when it is ready, else a loaded unit's.
void AskForInterstitial();
// Loads the big banner afresh; it shows once its load has filled.
void ShowBigBanner();
// Hides and drops the big banner, if there is one.
void HideBigBanner();

}  // namespace game::ads
