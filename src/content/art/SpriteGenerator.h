#pragma once

#include <span>
#include <string_view>

#include "platform/render/sprite_source.h"

namespace content {

// The game's interface art, drawn by code so that nothing ships that cannot be rebuilt, and
// drawn at the size it is shown so it stays crisp in any window. Every sprite is white on
// transparent with anti-aliased edges: a UI image tints it with its colour.
//
// Panels fill the whole rectangle asked for, with corners sized in pixels:
//   "white" solid, "panel" rounded, "panel_outline" rounded frame, "button" rounded with a
//   light top and a darker rim, "bar" fully rounded ends (fill bars and slider tracks),
//   "circle" the largest disc that fits.
// Icons are drawn in the largest centred square:
//   "play", "pause", "music", "music_off", "effects", "effects_off", "vibration",
//   "vibration_off", "lock", "unlock", "arrow_left", "arrow_right", "arrow_up", "arrow_down",
//   "star", "star_outline", "check", "close", "home", "restart", "settings", "knob",
//   "snail" (slow motion), "video" (watch a video), "mode_laser" and "mode_rocket" (the
//   pictures of the two modes).

// Every name GenerateSprite knows, in a fixed order.
std::span<const std::string_view> GeneratedSpriteNames();
bool IsGeneratedSprite(std::string_view name);

// The named sprite at width × height pixels (sides clamped to engine::kMaxSpriteSide). An
// unknown name or a side below 1 gives an empty image (the caller says which one it wanted).
engine::RgbaImage GenerateSprite(std::string_view name, int width, int height);

}  // namespace content
