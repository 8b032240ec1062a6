/*
 * Makes the catalogue's GamePlayClip the default background clip, and does nothing when the sound
 * manager or the catalogue is absent.
 */
#include "world/LevelMusicSetting.h"

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"

namespace game {

void LevelMusicSetting::OnCreate() {
    if (SoundManager* sound = SoundManager::Instance())
        if (AudioClipsSource* clips = AudioClipsSource::Instance.Get())
            sound->SetDefaultBGClip(clips->GamePlayClip);
}

}  // namespace game
