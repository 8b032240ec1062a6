#pragma once

#include "platform/core/game_object.h"

namespace content {

// The stealth pieces of an on-foot level, on the marked places under its "StealthPieces",
// hunting `player` (the level's first-person player, fitted out).
//
// The house: two cameras sweeping the rooms, the ghost walking the yard's corners (its catch
// fails the level), and the direction marker over the next goal: the lever until the lamp is
// lit, then the baby until it drinks.
void PlaceHouseStealth(engine::GameObject& root, engine::GameObject& player);
// The hunt: the clown walking its "Way" points behind the shed, its end camera on its face, a
// camera on each front corner of the shed, and the trap on the clown's way, sprung by the
// interact button while the crosshair rests on it or on its lever far off in the yard.
//
// In both, the creature stands still while the objective panel is open.
void PlaceHuntStealth(engine::GameObject& root, engine::GameObject& player);

}  // namespace content
