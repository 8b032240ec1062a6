#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/core/service.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace engine {

class Engine;

// One playing sound of a source: its own clip or a one-shot. 0 is no voice.
using VoiceId = uint64_t;

// Everything a backend needs to start a voice.
struct VoiceStart {
    AudioClipPtr clip;
    // The AudioSource that owns the voice (AudioSource::SourceId); lets a backend group them.
    uint64_t source = 0;
    bool loop = false;
    // A one-shot layered over the source's own clip; it never loops.
    bool oneShot = false;
    // Linear gain 0..1, already including the source's volume, mute and one-shot scale.
    float volume = 1;
    // 0 is flat stereo (2D), 1 is fully placed in the world (3D).
    float spatialBlend = 0;
    Vector3 position;
};

enum class VoiceState { Ended, Playing, Paused };

// The sound backend that audio sources talk to. Voices run on real time: they go on while
// the game's time scale is 0 and stop only when told or when a non-looping clip has played
// to its end. Every call naming a voice that has ended (or never was) is ignored.
// Install one as the Mixer service before the first scene plays sound; MixerOf() installs the
// null backend when none is there.
class Mixer : public Service {
  public:
    // Starts `start.clip` at `offset` seconds into it; 0 when there is no clip to play.
    virtual VoiceId Start(const VoiceStart& start, double offset = 0) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // A paused voice keeps its position and stays paused until unpaused or stopped.
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Switching looping off lets the voice end at the end of its current pass.
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetPlacement(VoiceId voice, float spatialBlend, Vector3 position) = 0;
    // Where the ears are, for placed voices.
    virtual void SetListener(Vector3 position, Quaternion rotation) = 0;

    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip (within the current pass for a looping voice); 0 once ended.
    virtual double Position(VoiceId voice) const = 0;
};

// A gain or blend held to 0..1; anything that is not a number is 0.
inline float ClampUnit(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : 0.f;
}

// The engine's mixer; installs a NullMixer (with one info line) when none is installed.
Mixer& MixerOf(Engine& engine);

}  // namespace engine
