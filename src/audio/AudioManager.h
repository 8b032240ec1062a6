#pragma once

#include "audio/AudioClipsSource.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"

namespace game {

// A second, self-contained audio component: a clip catalogue with its own music and effects
// sources and two program-wide switches, with toggles for buttons that also swap the
// button's picture.
class AudioManager : public AudioClipsSource {
  public:
    static inline engine::Ref<AudioManager> Instance;

    engine::SpriteHandle SoundBtnEnabledImage;
    engine::SpriteHandle SoundBtnDisabledImage;
    engine::SpriteHandle MusicBtnEnabledImage;
    engine::SpriteHandle MusicBtnDisabledImage;
    engine::Ref<engine::AudioSource> SfxSource;
    engine::Ref<engine::AudioSource> SoundSource;
    static inline bool IsSoundOn = true;
    static inline bool IsMusicOn = true;

    // Music: plays `clip` (resuming where it was paused) while music is on; otherwise only
    // prepares it, looping, for when music comes back on.
    void PlaySingleBg(engine::AudioClipPtr clip, float v, bool loop);
    // An effect: plays `clip` unless the source already plays, while effects are on.
    void PlaySingleSfx(engine::AudioClipPtr clip, float v);
    // Plays `source` (created when there is none) unless it plays already; clip and volume
    // are not used.
    void PlayOnShot(engine::AudioClipPtr clip, float v, engine::Ref<engine::AudioSource>& source);
    void StopSingle();
    void StopSFx();
    void StopExtraSFx(engine::AudioSource* source);
    void ResumeBgSound();
    // Flips the effects switch and shows its state on the button; nothing sounding stops.
    void SoundToggling(engine::Button& button);
    // Flips the music switch, pausing or continuing the music, and shows it on the button.
    void MusicToggling(engine::Button& button);

  protected:
    // Keep the first: it survives scene loads, a later copy destroys its own object.
    void OnCreate() override;

  private:
    engine::AudioSource& CheckNullAudioSource(engine::Ref<engine::AudioSource>& audio, bool is3D);
    // False (with a warning) for a missing clip, which cannot be prepared.
    bool setAudioPref(engine::AudioSource& source, const engine::AudioClipPtr& clip, bool loop,
                      float volume);
};

}  // namespace game
