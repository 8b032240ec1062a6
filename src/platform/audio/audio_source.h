#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/component.h"

namespace engine {

// Plays sound from its object: its own clip (one voice, optionally looping) and any number
// of one-shots layered over it. Voices run on real time, like the phone's audio: a time
// scale of 0 does not pause them; only Pause, Stop or disabling does. A disabled source (or
// one on an inactive object) plays nothing and ignores play requests.
class AudioSource : public Component {
  public:
    AudioSource();

    const AudioClipPtr& Clip() const { return clip_; }
    // A different clip (or none) stops the own clip; one-shots sound on. The same clip
    // changes nothing, so a paused clip stays paused where it was.
    void SetClip(AudioClipPtr clip);
    bool Loop() const { return loop_; }
    // Applies to the own clip at once: switched off, it ends at the end of its current pass.
    void SetLoop(bool loop);
    float Volume() const { return volume_; }
    // Clamped to 0..1; applies at once to every voice, one-shots included.
    void SetVolume(float volume);
    bool IsMuted() const { return muted_; }
    // A muted source goes on playing silently; unmuted, it is heard where it has got to.
    void SetMute(bool muted);
    bool PlaysOnEnable() const { return playOnEnable_; }
    // On by default: each time the source becomes enabled with a clip, the clip starts from
    // the beginning (also when the source is added to an active object with a clip).
    void SetPlayOnEnable(bool playOnEnable) { playOnEnable_ = playOnEnable; }
    float SpatialBlend() const { return spatialBlend_; }
    // 0 is flat (2D, the default), 1 is placed at the object's position (3D); clamped to 0..1.
    void SetSpatialBlend(float blend);

    // Starts the own clip from the beginning, restarting it if it plays; while the own clip is
    // paused it resumes every paused voice instead. Without a clip: a warning line, no sound.
    void Play();
    // Plays `clip` once at Volume() × `volumeScale`, layered over whatever the source plays;
    // neither stops nor is stopped by Play. An empty clip is refused with a warning line.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
    // Stops the own clip and every one-shot still sounding; the position returns to 0.
    void Stop();
    // Holds every voice where it is, one-shots included; one-shots started later play.
    void Pause();
    // Resumes the paused voices from where they were held.
    void UnPause();

    // The own clip or a one-shot is sounding (paused voices do not count; muted ones do).
    bool IsPlaying() const;
    // The own clip alone is sounding.
    bool IsClipPlaying() const;
    // The own clip is held by Pause.
    bool IsPaused() const;
    // Seconds into the own clip (within the current pass when looping); 0 when it is not
    // playing or paused.
    double Time() const;

    // Names this source's voices to the mixer; unique for the run.
    uint64_t SourceId() const { return sourceId_; }

    const CallTable* Calls() const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    Mixer* LiveMixer() const;
    Mixer& GetMixer() const;
    VoiceStart MakeStart(AudioClipPtr clip, bool oneShot, float scale) const;
    float Gain(float scale) const;
    bool HasVoices() const { return mainVoice_ != 0 || !oneShots_.empty(); }
    void DropEndedOneShots(const Mixer& mixer);
    void StopMain();

    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1;
    bool muted_ = false;
    bool playOnEnable_ = true;
    float spatialBlend_ = 0;
    VoiceId mainVoice_ = 0;
    std::vector<OneShot> oneShots_;
    uint64_t sourceId_;
};

}  // namespace engine
