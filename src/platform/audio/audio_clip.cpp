/*
 * Builds shared sound clips either from samples at hand or from a function that makes them on
 * first read. Both factories check the format before constructing, so a refused request returns
 * null and uses up no id. Samples() hands out the data behind a once-flag, so threads reading the
 * same clip together wait for a single render.
 */
#include "platform/audio/audio_clip.h"

#include <atomic>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

namespace {

std::atomic<uint64_t> nextClipId{1};

bool Acceptable(const std::string& name, int sampleRate, int channels) {
    if (sampleRate >= 1 && channels >= 1) return true;
    Log::Error("audio clip '" + name + "' refused: sample rate " + std::to_string(sampleRate) +
               " and channel count " + std::to_string(channels) + " must both be at least 1");
    return false;
}

void SilenceNonFinite(const std::string& name, std::vector<float>& samples) {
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
}

}  // namespace

AudioClipPtr AudioClip::Create(std::string name, int sampleRate, int channels,
                               std::vector<float> samples) {
    if (!Acceptable(name, sampleRate, channels)) return nullptr;
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("audio clip '" + name + "' refused: " + std::to_string(samples.size()) +
                   " samples are not a whole number of " + std::to_string(channels) +
                   "-channel frames");
        return nullptr;
    }
    SilenceNonFinite(name, samples);
    // Counted before the samples are moved away below: 6 samples on 2 channels make 3 frames. An
    // empty vector passes and gives a clip of length 0.
    size_t frames = samples.size() / static_cast<size_t>(channels);
    auto clip =
        std::shared_ptr<AudioClip>(new AudioClip(std::move(name), sampleRate, channels, frames));
    clip->samples_ = std::move(samples);
    // Nothing left to render.
    std::call_once(clip->rendered_, [] {});
    return clip;
}

AudioClipPtr AudioClip::CreateRendered(std::string name, int sampleRate, int channels,
                                       size_t frames, std::function<std::vector<float>()> render) {
    if (!Acceptable(name, sampleRate, channels)) return nullptr;
    auto clip =
        std::shared_ptr<AudioClip>(new AudioClip(std::move(name), sampleRate, channels, frames));
    clip->render_ = std::move(render);
    return clip;
}

const std::vector<float>& AudioClip::Samples() const {
    std::call_once(rendered_, [this] {
        // If the function throws, the once-flag stays unset and the function is kept, so the next
        // read tries again.
        if (render_) samples_ = render_();
        render_ = nullptr;
        // The frame count given at creation wins over what was rendered, which keeps Frames() and
        // Length() true; without a function the clip is pure silence.
        samples_.resize(frames_ * static_cast<size_t>(channels_), 0.0f);
        SilenceNonFinite(name_, samples_);
    });
    return samples_;
}

// The rate divides here, so callers check it first; 22050 frames at 44100 give 0.5 s.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, size_t frames)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames),
      length_(static_cast<double>(frames) / sampleRate),
      id_(nextClipId++) {}

}  // namespace engine
