#pragma once

#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/material.h"

// What the on-foot levels are built of: floors that creatures can walk, walls with door
// gaps, swinging doors, furniture and the marked places of pieces added later.
namespace content::house {

// The layer of what the crosshair offers a button for.
inline constexpr int kInteractableLayer = 8;

// Paints of one level, and whether its floors and walls take the laser's damage (tagged
// "earth": the laser mode's rule of the level's ground).
struct Style {
    bool groundTakesDamage = false;
    std::shared_ptr<engine::Material> grass, floor, wall, trim, roof, wood, fabric, metal;
};
Style MakeStyle(bool groundTakesDamage);

// Names the "Interactable" layer in the object's engine.
void DefineInteractableLayer(engine::GameObject& anyObject);

// A solid box of `size` centred at `centre` in the parent's space: drawn, colliding, and a
// source of the navigation mesh (walkable when `walkable`, else only blocking).
engine::GameObject& Block(engine::GameObject& parent, const std::string& name,
                          engine::Vector3 centre, engine::Vector3 size,
                          const std::shared_ptr<engine::Material>& paint, bool walkable = false);

// A floor: its top at `top`, walkable, tagged "earth" when the style says so.
engine::GameObject& Floor(engine::GameObject& parent, const std::string& name, const Style& style,
                          engine::Vector3 centre, engine::Vector2 size, float top,
                          const std::shared_ptr<engine::Material>& paint);

// A straight wall `height` tall and `thick` thick from `from` to `to` on the ground (both on
// one axis line), with door gaps `gapWidth` wide centred at the given distances along it
// (negative: none), a lintel over each. Its parts are tagged "earth" when the style says so.
engine::GameObject& Wall(engine::GameObject& parent, const std::string& name, const Style& style,
                         engine::Vector3 from, engine::Vector3 to, float height,
                         std::initializer_list<float> gaps, float gapWidth = 2.0f,
                         float thick = 0.2f);

// A door that swings on its hinge at `hinge` (the left post of a gap in a wall along x): the
// hinge "<name>Hinge" and its panel `name`, tagged "door" on the interactable layer.
engine::GameObject& Door(engine::GameObject& parent, const std::string& name, engine::Vector3 hinge,
                         float width, const Style& style);

// A marked empty place: what is added later stands here.
engine::GameObject& Place(engine::GameObject& parent, const std::string& name,
                          engine::Vector3 position, float yaw = 0);

// Turns the door on the aimed door's hinge: open when closed, closed when open.
void SwingDoor(engine::GameObject& door, engine::Component& owner);

}  // namespace content::house
