/*
 * Exercises voices started directly on an SdlMixer, then through an AudioSource, and last the
 * fallback to a NullMixer when no device opens. The SDL_AUDIODRIVER variable picks the driver, so
 * it is set before each mixer is opened. A playing voice can move on between two calls, so
 * positions are read while paused or compared with a bound or tolerance.
 */
#include "platform/sdl/sdl_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// Builds a mono 440 Hz sine at a fifth of full scale; 0.5 s at the default rate gives 11025
// samples.
AudioClipPtr Tone(const char* name, double seconds, int rate = 22050) {
    std::vector<float> samples(size_t(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.2f * float(std::sin(double(i) * 440 * 6.2831853 / rate));
    return AudioClip::Create(name, rate, 1, std::move(samples));
}

// SDL's silent "dummy" sound driver: a real device as far as the mixer can tell, on any
// machine.
class SdlMixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        mixer = SdlMixer::Open(why);
        // A skip in SetUp also keeps the test body from running, so the tests use the mixer
        // without a null check.
        if (!mixer) GTEST_SKIP() << "SDL's dummy sound driver does not open here: " << why;
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    std::unique_ptr<SdlMixer> mixer;
};

TEST_F(SdlMixerTest, VoicePausesWhereItIsResumesAndStops) {
    VoiceStart start;
    start.clip = Tone("hum", 2);
    start.loop = true;
    VoiceId voice = mixer->Start(start);
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(mixer->State(voice), VoiceState::Playing);

    mixer->SetPaused(voice, true);
    EXPECT_EQ(mixer->State(voice), VoiceState::Paused);
    double held = mixer->Position(voice);
    EXPECT_GE(held, 0);
    EXPECT_LT(held, 2);
    // A paused voice must not advance, so two reads agree exactly.
    EXPECT_EQ(mixer->Position(voice), held);

    mixer->SetPaused(voice, false);
    EXPECT_EQ(mixer->State(voice), VoiceState::Playing);
    EXPECT_GE(mixer->Position(voice), held);

    mixer->Stop(voice);
    EXPECT_EQ(mixer->State(voice), VoiceState::Ended);
    // An ended voice reports 0, the same as one at its start; only State tells them apart.
    EXPECT_EQ(mixer->Position(voice), 0);
    // Calls naming an ended voice change nothing.
    mixer->SetPaused(voice, false);
    mixer->SetVolume(voice, 0.5f);
    mixer->SetLoop(voice, false);
    EXPECT_EQ(mixer->State(voice), VoiceState::Ended);
    EXPECT_EQ(mixer->LiveVoices(), 0);
}

TEST_F(SdlMixerTest, StartsInsideTheClip) {
    VoiceStart start;
    start.clip = Tone("hum", 1);
    EXPECT_EQ(mixer->Start(start, 1.5), 0u) << "past the end of a one-pass clip: nothing plays";
    start.loop = true;
    // The start time wraps by the clip's length: 2.25 s into a 1 s loop is 0.25 s.
    VoiceId looping = mixer->Start(start, 2.25);
    ASSERT_NE(looping, 0u);
    mixer->SetPaused(looping, true);
    EXPECT_NEAR(mixer->Position(looping), 0.25, 0.05) << "a loop wraps round";
    start.loop = false;
    VoiceId once = mixer->Start(start, 0.5);
    ASSERT_NE(once, 0u);
    mixer->SetPaused(once, true);
    EXPECT_NEAR(mixer->Position(once), 0.5, 0.05);
    EXPECT_EQ(mixer->Start(VoiceStart{}), 0u) << "no clip";
}

TEST_F(SdlMixerTest, LoopSwitchedOnLateKeepsPlayingFromWhereItWas) {
    VoiceStart start;
    start.clip = Tone("alarm", 1);
    VoiceId voice = mixer->Start(start, 0.5);
    ASSERT_NE(voice, 0u);
    // Pausing first holds the position near 0.5 while looping is switched on. The switch must
    // neither resume the voice nor restart it, which would put the position near 0.
    mixer->SetPaused(voice, true);
    mixer->SetLoop(voice, true);
    EXPECT_EQ(mixer->State(voice), VoiceState::Paused);
    mixer->SetPaused(voice, false);
    EXPECT_EQ(mixer->State(voice), VoiceState::Playing);
    EXPECT_NEAR(mixer->Position(voice), 0.5, 0.1);
}

TEST_F(SdlMixerTest, SourcesLayerOneShotsOverTheirClip) {
    Engine engine;
    // The engine takes the mixer over and leaves the fixture's pointer null, so the test goes on
    // through the reference fetched from the engine.
    engine.SetService<Mixer>(std::move(mixer));
    auto& live = static_cast<SdlMixer&>(*engine.FindService<Mixer>());
    auto& source = engine.CreateObject("Music").AddComponent<AudioSource>();
    source.SetClip(Tone("music", 3));
    source.SetLoop(true);
    source.Play();
    // Half a second keeps the clicks sounding until they are counted: 40 of them and the looping
    // music make 41 live voices.
    AudioClipPtr click = Tone("click", 0.5);
    for (int i = 0; i < 40; ++i) source.PlayOneShot(click);
    engine.Frame(1.0 / 60);
    // More voices than the first set of channels: the mixer makes room.
    EXPECT_EQ(live.LiveVoices(), 41);
    EXPECT_TRUE(source.IsClipPlaying());
    source.Pause();
    EXPECT_TRUE(source.IsPaused());
    source.UnPause();
    EXPECT_TRUE(source.IsClipPlaying());
    // Stop ends the one-shots along with the clip, so no voice is left.
    source.Stop();
    EXPECT_EQ(live.LiveVoices(), 0);
}

TEST(DesktopAudioTest, NoSoundDeviceFallsBackToTheNullMixerWithOneInfoLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Engine engine;
    LogCapture log;
    // The driver is chosen during this call, so the variable can be cleared straight after it.
    Mixer& mixer = InstallSdlAudio(engine);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<NullMixer*>(&mixer), nullptr);
    EXPECT_EQ(engine.FindService<Mixer>(), &mixer);
    // Counts the whole log, so a further warning or error about the missing device would fail
    // here.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_NE(log.Lines()[0].text.find("no sound device"), std::string::npos);
}

}  // namespace
}  // namespace engine
