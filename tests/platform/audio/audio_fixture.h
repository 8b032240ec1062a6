#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"

namespace test {

// A silent mono clip; 1000 frames per second keeps lengths exact in binary.
inline engine::AudioClipPtr SilentClip(const std::string& name, double seconds) {
    return engine::AudioClip::Create(name, 1000, 1,
                                     std::vector<float>(static_cast<size_t>(seconds * 1000), 0.f));
}

// An engine with the null mixer and one source on an active object. Frames are 0.25 s so
// that every clip boundary falls exactly on a frame.
class AudioTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 0.25;

    void Advance(double seconds) {
        for (double t = 0; t + 1e-9 < seconds; t += kFrame) engine.Frame(kFrame);
    }
    double Now() const { return engine.GetClock().RealTime(); }
    std::vector<engine::NullMixer::Voice> Voices() const {
        return mixer.VoicesOf(source.SourceId());
    }

    static engine::NullMixer& InstallMixer(engine::Engine& e) {
        auto owned = std::make_unique<engine::NullMixer>(e);
        engine::NullMixer& mixer = *owned;
        e.SetService<engine::Mixer>(std::move(owned));
        return mixer;
    }

    engine::Engine engine;
    engine::NullMixer& mixer = InstallMixer(engine);
    engine::GameObject& object = engine.CreateObject("Speaker");
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
    engine::AudioClipPtr music = SilentClip("music", 2);
    engine::AudioClipPtr click = SilentClip("click", 0.5);
    engine::AudioClipPtr cry = SilentClip("cry", 1);
};

}  // namespace test
