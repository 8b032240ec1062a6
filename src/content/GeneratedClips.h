#pragma once

#include "audio/AudioClipsSource.h"

namespace content {

// Fills every clip field of the catalogue with the game's synthesised sounds. The clips are
// made once per run and shared by every scene's catalogue.
void FillClipCatalogue(game::AudioClipsSource& catalogue);

}  // namespace content
