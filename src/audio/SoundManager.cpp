#include "audio/SoundManager.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "state/PlayerSettings.h"

namespace game {

using namespace engine;

void SoundManager::OnCreate() {
    _FGAudioSource = Ref<AudioSource>(Owner().AddComponent<AudioSource>());
    Owner().SetName("(AudioSource)FG");
    _BGAudioSource = Ref<AudioSource>(Owner().AddComponent<AudioSource>());
    Owner().SetName("(AudioSource)BG");
    std::string stored = Prefs::GetString(kSoundsSettingsKey, "True");
    // A stored word that does not parse leaves the flag at its initial true.
    if (std::optional<bool> flag = ParseBooleanWord(stored)) _soundEnabled = *flag;
    // The player's switches from the last run; both read as on until the player turns one off.
    _musicEnabled = PlayerSettings::ReadSwitch(PlayerSettings::kMusicKey, true);
    _effectEnabled = PlayerSettings::ReadSwitch(PlayerSettings::kEffectsKey, true);
    // Both sources must have been added by now, as the restored switches are applied to them
    // without a null check.
    _BGAudioSource->SetEnabled(_musicEnabled);
    _FGAudioSource->SetEnabled(_effectEnabled);
}

void SoundManager::PlayBackgroundMusic(AudioClipPtr clip) {
    if (!_soundEnabled || !clip) return;
    AudioSource* music = _BGAudioSource.Get();
    if (!music) return;
    music->SetClip(std::move(clip));
    music->SetLoop(true);
    music->Play();
}

void SoundManager::Play() {
    // Tested here for the sake of the warning: PlayBackgroundMusic returns silently when the clip
    // is missing.
    if (!_defaultBGClip) {
        Log::Warning("Default Audio Clip is required for SoundManager ");
        return;
    }
    PlayBackgroundMusic(_defaultBGClip);
}

void SoundManager::PlayEffect(AudioClipPtr clip) {
    if (!_soundEnabled || !clip) return;
    if (AudioSource* effects = _FGAudioSource.Get()) effects->PlayOneShot(std::move(clip), 1);
}

void SoundManager::PlayEffect(AudioClipPtr clip, bool loop) {
    AudioSource* effects = _FGAudioSource.Get();
    if (!effects) return;
    effects->SetClip(std::move(clip));
    effects->SetLoop(loop);
    effects->Play();
}

void SoundManager::PlayVocal(AudioClipPtr clip) {
    if (!_soundEnabled || !clip) return;
    AudioSource* effects = _FGAudioSource.Get();
    if (!effects) return;
    // Stopped first so that one-shots still sounding do not overlap the vocal.
    effects->Stop();
    effects->SetClip(std::move(clip));
    effects->Play();
}

void SoundManager::StopEffect(AudioClipPtr) {
    if (AudioSource* effects = _FGAudioSource.Get()) effects->Stop();
}

bool SoundManager::IsEffectsPlaying() const {
    AudioSource* effects = _FGAudioSource.Get();
    return effects && effects->IsPlaying();
}

void SoundManager::SetEnableSounds(bool value) {
    ApplyEnableSounds(value);
    PersistSetting();
}

void SoundManager::ApplyEnableSounds(bool value) {
    _soundEnabled = value;
    if (AudioSource* music = _BGAudioSource.Get()) music->SetEnabled(value);
    if (AudioSource* effects = _FGAudioSource.Get()) effects->SetEnabled(value);
}

void SoundManager::SetMusicEnabled(bool value) {
    _musicEnabled = value;
    // Stored before the source is looked up, so the choice is kept even when the source is gone.
    PlayerSettings::StoreSwitch(PlayerSettings::kMusicKey, value);
    if (AudioSource* music = _BGAudioSource.Get()) music->SetEnabled(value);
}

void SoundManager::SetEffectsEnabled(bool value) {
    _effectEnabled = value;
    PlayerSettings::StoreSwitch(PlayerSettings::kEffectsKey, value);
    if (AudioSource* effects = _FGAudioSource.Get()) effects->SetEnabled(value);
}

void SoundManager::SetEffectsVolume(float value) {
    // The field is limited only from below, the source on both sides: 1.5 is kept as 1.5 but sets
    // the source to 1, and -0.5 becomes 0 in both.
    _effectsVolume = std::max(value, 0.0f);
    if (AudioSource* effects = _FGAudioSource.Get())
        effects->SetVolume(std::clamp(_effectsVolume, 0.0f, 1.0f));
}

void SoundManager::SetMusicVolume(float value) {
    // Limited in the same two steps as the effects volume: 2 stays 2 in the field and reaches the
    // source as 1.
    _musicVolume = std::max(value, 0.0f);
    if (AudioSource* music = _BGAudioSource.Get())
        music->SetVolume(std::clamp(_musicVolume, 0.0f, 1.0f));
}

void SoundManager::PersistSetting() {
    // OnCreate reads this word back through ParseBooleanWord under the same key, and takes "True"
    // when nothing is stored.
    Prefs::SetString(kSoundsSettingsKey, _soundEnabled ? "True" : "False");
    Prefs::Save();
}

}  // namespace game
