#include "platform/audio/audio_clip.h"

#include <atomic>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextClipId{1};
}

AudioClipPtr AudioClip::Create(std::string name, int sampleRate, int channels,
                               std::vector<float> samples) {
    if (sampleRate < 1 || channels < 1) {
        Log::Error("audio clip '" + name + "' refused: sample rate " + std::to_string(sampleRate) +
                   " and channel count " + std::to_string(channels) + " must both be at least 1");
        return nullptr;
    }
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("audio clip '" + name + "' refused: " + std::to_string(samples.size()) +
                   " samples are not a whole number of " + std::to_string(channels) +
                   "-channel frames");
        return nullptr;
    }
    size_t replaced = 0;
    for (float& sample : samples) {
        if (!std::isfinite(sample)) {
            sample = 0;
            ++replaced;
        }
    }
    if (replaced > 0)
        Log::Warning("audio clip '" + name + "': " + std::to_string(replaced) +
                     " samples were not finite numbers and became silence");
    return AudioClipPtr(new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)),
      length_(static_cast<double>(samples_.size() / static_cast<size_t>(channels_)) / sampleRate_),
      id_(nextClipId++) {}

}  // namespace engine
