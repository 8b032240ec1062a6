#pragma once

#include <memory>
#include <string>

#include "platform/audio/mixer.h"

namespace engine {

class Engine;

// The sound device through SDL2_mixer: every voice plays on a mixer channel of its own, so
// one-shots layer over a source's own clip; loops, volume, pause and resume act on that
// channel, and placed voices are panned and faded by their distance from the listener. Clips
// are converted to the device's format once and kept while a clip or a voice holds them.
// Voices run on the device's (real) time. Main thread only.
class SdlMixer final : public Mixer {
  public:
    // Opens the default sound device; null, with `why`, when there is none (a server, CI).
    static std::unique_ptr<SdlMixer> Open(std::string& why);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    VoiceId Start(const VoiceStart& start, double offset = 0) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPlacement(VoiceId voice, float spatialBlend, Vector3 position) override;
    void SetListener(Vector3 position, Quaternion rotation) override;
    VoiceState State(VoiceId voice) const override;
    double Position(VoiceId voice) const override;

    // "48000 Hz, 2 channels on pulseaudio": what was opened.
    const std::string& DeviceDescription() const;
    // Voices that have not ended.
    int LiveVoices() const;

  private:
    struct Impl;
    explicit SdlMixer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Installs the SDL mixer as the engine's Mixer, or, when no sound device opens, the null
// mixer after one info line saying why. Never fails.
Mixer& InstallSdlAudio(Engine& engine);

}  // namespace engine
