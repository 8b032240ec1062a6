#pragma once

#include <optional>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/handle.h"
#include "state/BooleanWord.h"
#include "state/Singleton.h"

namespace game {

// Background music and sound effects on two sources of its own, with a master sound flag
// read from the preference store at creation. Reached through Singleton<SoundManager>.
class SoundManager : public Singleton<SoundManager> {
  public:
    static constexpr const char* kSoundsSettingsKey = "sounds_settings_key";

    engine::AudioClipPtr _defaultBGClip;

    // Loops `clip` on the music source from the beginning; nothing when sound is off or the
    // clip is none.
    void PlayBackgroundMusic(engine::AudioClipPtr clip);
    // Starts the default clip as music; warns when there is none.
    void Play();
    // "Play effect": the clip once on the effects source, layered; nothing when sound is off.
    void PlayEffect(engine::AudioClipPtr clip);
    // The effects source's own clip becomes `clip` with `loop`, started from the beginning.
    void PlayEffect(engine::AudioClipPtr clip, bool loop);
    // Stops the effects source (one-shots included), then plays `clip` as its own clip.
    void PlayVocal(engine::AudioClipPtr clip);
    // Stops the effects source, its own clip and every one-shot; the argument is unused.
    void StopEffect(engine::AudioClipPtr clip);
    bool IsEffectsPlaying() const;

    bool EnableSounds() const { return _soundEnabled; }
    // The master flag, stored for the next run (PersistSetting).
    void SetEnableSounds(bool value);
    // The music and effects switches; each change is stored and restored at creation.
    bool MusicEnabled() const { return _musicEnabled; }
    void SetMusicEnabled(bool value);
    bool EffectsEnabled() const { return _effectEnabled; }
    void SetEffectsEnabled(bool value);
    void SetEffectsVolume(float value);
    void SetMusicVolume(float value);
    const engine::AudioClipPtr& DefaultBGClip() const { return _defaultBGClip; }
    void SetDefaultBGClip(engine::AudioClipPtr clip) { _defaultBGClip = std::move(clip); }
    // A passing silence (an ad playing): the master flag changes for now and is not stored.
    void Pause() { ApplyEnableSounds(false); }
    void Resume() { ApplyEnableSounds(true); }

    engine::AudioSource* MusicSource() const { return _BGAudioSource.Get(); }
    engine::AudioSource* EffectsSource() const { return _FGAudioSource.Get(); }

  protected:
    // Adds the effects and music sources, reads the master flag and restores the music and
    // effects switches.
    void OnCreate() override;

  private:
    void ApplyEnableSounds(bool value);
    void PersistSetting();

    bool _soundEnabled = true;
    bool _effectEnabled = true;
    bool _musicEnabled = true;
    engine::Ref<engine::AudioSource> _BGAudioSource;
    engine::Ref<engine::AudioSource> _FGAudioSource;
    float _effectsVolume = 0;
    float _musicVolume = 0;
};

}  // namespace game
