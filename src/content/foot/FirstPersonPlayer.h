#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace content {

// The template of the on-foot player.
inline constexpr const char* kFirstPersonPlayerTemplate = "FirstPersonPlayer";
// Its second child: the view from behind and above that a creature's contact switches on in
// place of the first, the player's own view.
inline constexpr const char* kCaughtViewName = "CaughtView";
// Its third child: the canvas of its crosshair, buttons, stick and inventory panel.
inline constexpr const char* kFootHudName = "FootHud";

// Registers the on-foot player: the object "FirstPersonPlayer" tagged "Player" with a capsule
// body that walls stop, its reach volume (PlayerManager), the crosshair (ChangeDot) and the
// walk and look (FirstPersonController); its first child "FirstPersonCamera" carries the view
// camera tagged "MainCamera", its second "CaughtView" (inactive) another one, and its third
// the canvas "FootHud": the crosshair image "cross", the buttons "GeneralDoorButton",
// "GrabButton" and "InteractableButon", the reach's own "Reach/GrabButton", the walking
// stick "MoveStick" and the inventory panel "InventoryPannel" (hidden unless a level shows
// it). The player is made inactive. Registering again replaces it with the same builder.
void RegisterFirstPersonPlayer(engine::Engine& engine);

// A player from the template (registered if need be), named `name` and inactive, for the
// level to arm and place.
engine::GameObject& CreateFirstPersonPlayer(engine::Engine& engine, const std::string& name);

}  // namespace content
