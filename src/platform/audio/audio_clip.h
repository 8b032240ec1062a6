#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
// Clips are shared: a designer field, a source and a playing voice may all hold the same one.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A sound held in memory: interleaved float samples in -1..1 at a sample rate. Immutable once
// made, so a backend may convert it once and cache the result under Id().
class AudioClip {
  public:
    // A clip from interleaved samples. A sample rate or channel count below 1, or a sample
    // count that is not a whole number of frames, is refused with an error line (nullptr).
    // Samples that are not finite numbers become silence, with one warning line.
    static AudioClipPtr Create(std::string name, int sampleRate, int channels,
                               std::vector<float> samples);
    // A clip of `frames` frames whose samples `render` makes the first time they are read:
    // sounds made by code cost nothing until something plays them. Rendered samples are
    // checked as Create checks them, then cut or padded with silence to the length.
    static AudioClipPtr CreateRendered(std::string name, int sampleRate, int channels,
                                       size_t frames, std::function<std::vector<float>()> render);

    const std::string& Name() const { return name_; }
    // Seconds of sound: frames / sample rate.
    double Length() const { return length_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    size_t Frames() const { return frames_; }
    // Renders a clip made by CreateRendered on the first call.
    const std::vector<float>& Samples() const;
    // Unique for the run; never reused by another clip.
    uint64_t Id() const { return id_; }

  private:
    AudioClip(std::string name, int sampleRate, int channels, size_t frames);

    std::string name_;
    int sampleRate_;
    int channels_;
    size_t frames_;
    double length_;
    uint64_t id_;
    mutable std::once_flag rendered_;
    mutable std::function<std::vector<float>()> render_;
    mutable std::vector<float> samples_;
};

}  // namespace engine
