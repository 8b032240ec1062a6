#pragma once

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"

namespace game {

// "Play effect X": the catalogue's clip X once on the sound manager's effects source.
// Nothing happens without a sound manager or a registered catalogue.
inline void PlayEffect(engine::AudioClipPtr AudioClipsSource::*clip) {
    SoundManager* sound = SoundManager::Instance();
    AudioClipsSource* catalogue = AudioClipsSource::Instance.Get();
    if (sound && catalogue) sound->PlayEffect(catalogue->*clip);
}

// "Click": the generic button sound.
inline void PlayClick() {
    PlayEffect(&AudioClipsSource::GenericButtonClip);
}

}  // namespace game
