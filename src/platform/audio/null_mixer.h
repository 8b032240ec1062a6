#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/mixer.h"

namespace engine {

// The silent backend: keeps the exact state of every voice (what plays on which source,
// since when, looping, volume, paused, when it will end) on the engine's real clock. Used
// by tests, by the headless runner and wherever no sound device opens.
class NullMixer final : public Mixer {
  public:
    // Reads the real time of `engine`'s clock, so voices follow the frames the engine is given.
    explicit NullMixer(Engine& engine);
    // Reads the time from `now` (seconds), for use without an engine.
    explicit NullMixer(std::function<double()> now);

    VoiceId Start(const VoiceStart& start, double offset = 0) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPlacement(VoiceId voice, float spatialBlend, Vector3 position) override;
    void SetListener(Vector3 position, Quaternion rotation) override;
    VoiceState State(VoiceId voice) const override;
    double Position(VoiceId voice) const override;

    // A voice as it stands now.
    struct Voice {
        VoiceId id = 0;
        uint64_t source = 0;
        AudioClipPtr clip;
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        float volume = 1;
        float spatialBlend = 0;
        Vector3 placement;
        // Real time of its start.
        double startedAt = 0;
        // Seconds into the clip now.
        double time = 0;
        // Real time at which it will end if nothing changes; infinity while looping or paused.
        double endsAt = 0;
    };
    // Voices that have not ended, oldest first.
    std::vector<Voice> Voices() const;
    std::vector<Voice> VoicesOf(uint64_t source) const;
    // Whether a voice of a clip with this name is playing (not paused) now.
    bool IsClipPlaying(std::string_view clipName) const;

    // One started voice, kept after it ends.
    struct StartRecord {
        double at = 0;
        uint64_t source = 0;
        std::string clip;
        bool oneShot = false;
        bool loop = false;
        float volume = 1;
    };
    static constexpr size_t kStartHistory = 1024;
    // The latest starts, oldest first; the oldest are dropped past kStartHistory.
    const std::deque<StartRecord>& Started() const { return started_; }

    Vector3 ListenerPosition() const { return listenerPosition_; }
    Quaternion ListenerRotation() const { return listenerRotation_; }

  private:
    // While playing, the clip position is `anchorTime` + (now - `anchorClock`); while paused
    // it stays at `anchorTime`.
    struct Entry {
        VoiceId id;
        VoiceStart start;
        double startedAt;
        double anchorClock;
        double anchorTime;
        bool paused = false;
    };
    Entry* Find(VoiceId voice);
    const Entry* Find(VoiceId voice) const;
    // Seconds played into the clip (not wrapped), or a negative value once it has ended.
    double Played(const Entry& entry, double now) const;
    double ClipTime(const Entry& entry, double now) const;
    void Rebase(Entry& entry, double now);
    void DropEnded();
    Voice Describe(const Entry& entry, double now) const;

    std::function<double()> now_;
    std::vector<Entry> entries_;
    std::deque<StartRecord> started_;
    VoiceId nextId_ = 1;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_;
};

}  // namespace engine
