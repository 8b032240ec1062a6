#pragma once

#include "audio/AudioClipsSource.h"

namespace content {

// Fills every clip field of the catalogue with the game's synthesised sounds. The clips are
// made once per run and shared by every scene's catalogue; each one's samples are synthesised
// when it is first played.
void FillClipCatalogue(game::AudioClipsSource& catalogue);

// The looping siren of a surveillance camera, and the cry of the patrolling creature's death:
// clips of the level content, outside the catalogue.
engine::AudioClipPtr CameraAlarmClip();
engine::AudioClipPtr CreatureDeathClip();

}  // namespace content
