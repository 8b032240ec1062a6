#pragma once

#include <cstdint>
#include <memory>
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

    const std::string& Name() const { return name_; }
    // Seconds of sound: frames / sample rate.
    double Length() const { return length_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    size_t Frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    const std::vector<float>& Samples() const { return samples_; }
    // Unique for the run; never reused by another clip.
    uint64_t Id() const { return id_; }

  private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
    double length_;
    uint64_t id_;
};

}  // namespace engine
