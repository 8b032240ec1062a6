/*
 * Checks the parts beneath the audio source: what a clip accepts and how it stores its samples,
 * and how the null mixer times voices without playing them. Clips are made either from given
 * samples or from a function that renders them on first reading. Two of the mixer tests pass in a
 * clock function that reads a local variable, so setting that variable moves the mixer's time with
 * no engine or frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "audio_fixture.h"
#include "platform/core/log.h"

using namespace engine;
using test::SilentClip;

TEST(AudioClip, MalformedSampleDataIsRefusedWithAnErrorLine) {
    struct Row {
        const char* name;
        int rate;
        int channels;
        size_t samples;
    };
    // The last row fails because 11 samples in 2 channels make 5 frames with one sample left over.
    const Row rows[] = {{"no sample rate", 0, 1, 10},
                        {"negative channels", 1000, -2, 10},
                        {"half a stereo frame", 1000, 2, 11}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture log;
        EXPECT_EQ(AudioClip::Create("bad", row.rate, row.channels, std::vector<float>(row.samples)),
                  nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, "audio clip 'bad' refused"), 1);
    }
}

TEST(AudioClip, LengthCountsFramesAndNonFiniteSamplesBecomeSilence) {
    LogCapture log;
    auto clip = AudioClip::Create(
        "hum", 1000, 2, {0.5f, std::nanf(""), std::numeric_limits<float>::infinity(), 0.25f});
    ASSERT_NE(clip, nullptr);
    // A frame holds one sample per channel: 4 samples in 2 channels are 2 frames, and at 1000
    // frames per second that is 0.002 s.
    EXPECT_EQ(clip->Frames(), 2u);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.002);
    // NaN and infinity both become 0 in place, so the samples around them keep their channel and
    // their frame.
    EXPECT_EQ(clip->Samples(), (std::vector<float>{0.5f, 0, 0, 0.25f}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "2 samples were not finite"), 1);
    EXPECT_NE(clip->Id(), SilentClip("other", 1)->Id());
}

TEST(AudioClip, RenderedClipIsMadeOnceWhenFirstReadAtItsStatedLength) {
    // Pairs what the function returns with what the clip must hold. The stated size is 2 frames of
    // 2 channels, so samples has 4 values however many were rendered.
    struct Row {
        const char* name;
        std::vector<float> rendered;
        std::vector<float> samples;
        int warnings;
    };
    const Row rows[] = {
        {"as long as stated", {0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.4f}, 0},
        {"too short: padded with silence", {0.1f}, {0.1f, 0, 0, 0}, 0},
        {"too long: cut", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, {0.1f, 0.2f, 0.3f, 0.4f}, 0},
        {"not finite: silence", {std::nanf(""), 0.2f, 0.3f, 0.4f}, {0, 0.2f, 0.3f, 0.4f}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture log;
        int renders = 0;
        auto clip = AudioClip::CreateRendered("tune", 1000, 2, 2, [&] {
            ++renders;
            return row.rendered;
        });
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Frames(), 2u);
        EXPECT_DOUBLE_EQ(clip->Length(), 0.002);
        EXPECT_EQ(renders, 0) << "nothing is made before something reads the samples";
        EXPECT_EQ(clip->Samples(), row.samples);
        // The second reading must return the stored samples; renders would be 2 if the function
        // ran again.
        EXPECT_EQ(clip->Samples(), row.samples);
        EXPECT_EQ(renders, 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "not finite"), row.warnings);
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::CreateRendered("bad", 0, 1, 2, [] { return std::vector<float>{}; }),
              nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "audio clip 'bad' refused"), 1);
}

TEST(NullMixer, IsInstalledOnceWhenNoBackendIsThere) {
    Engine engine;
    LogCapture log;
    Mixer& first = MixerOf(engine);
    Mixer& second = MixerOf(engine);
    EXPECT_EQ(&first, &second);
    EXPECT_NE(dynamic_cast<NullMixer*>(&first), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Info, "null mixer"), 1);
}

TEST(NullMixer, OffsetStartsAndEndedVoicesFollowItsClock) {
    double now = 10;
    NullMixer mixer([&] { return now; });
    auto clip = SilentClip("loop", 1);
    VoiceStart start;
    start.clip = clip;
    start.source = 7;

    VoiceId late = mixer.Start(start, 0.75);
    EXPECT_DOUBLE_EQ(mixer.Position(late), 0.75);
    // Started at 10 with 0.75 of a 1 s clip skipped, the voice has 0.25 left and ends at 10.25.
    EXPECT_DOUBLE_EQ(mixer.Voices().at(0).endsAt, 10.25);
    EXPECT_EQ(mixer.Start(start, 1.0), 0u) << "an offset at the clip's end plays nothing";

    start.loop = true;
    VoiceId looping = mixer.Start(start, 2.5);
    // A loop takes an offset beyond its length and wraps it: 2.5 in a 1 s clip is position 0.5.
    EXPECT_DOUBLE_EQ(mixer.Position(looping), 0.5);

    // The exact end of the first voice; a voice counts as ended at that instant, not just after
    // it.
    now = 10.25;
    EXPECT_EQ(mixer.State(late), VoiceState::Ended);
    EXPECT_DOUBLE_EQ(mixer.Position(late), 0);
    mixer.SetPaused(late, true);
    mixer.SetVolume(late, 0.5f);
    EXPECT_EQ(mixer.State(late), VoiceState::Ended) << "calls on an ended voice are ignored";
    // Only the looping voice is left for source 7.
    EXPECT_EQ(mixer.VoicesOf(7).size(), 1u);
    EXPECT_TRUE(mixer.IsClipPlaying("loop"));
    mixer.SetPaused(looping, true);
    // A paused voice still exists but does not count as its clip playing.
    EXPECT_FALSE(mixer.IsClipPlaying("loop"));

    start.clip = nullptr;
    // Id 0 means that no voice was started.
    EXPECT_EQ(mixer.Start(start), 0u);
}

TEST(NullMixer, StartHistoryKeepsTheLatestStartsOnly) {
    double now = 0;
    NullMixer mixer([&] { return now; });
    VoiceStart start;
    // A tick lasts 1 ms and starts come 1 s apart, so each one has ended before the next begins.
    start.clip = SilentClip("tick", 0.001);
    for (size_t i = 0; i < NullMixer::kStartHistory + 5; ++i) {
        now = static_cast<double>(i);
        mixer.Start(start);
    }
    ASSERT_EQ(mixer.Started().size(), NullMixer::kStartHistory);
    // The loop starts five more than the history holds, at times 0, 1, 2 and so on. The entries
    // for 0 to 4 are pushed out, which leaves 5 in front.
    EXPECT_DOUBLE_EQ(mixer.Started().front().at, 5);
    EXPECT_EQ(mixer.Voices().size(), 1u) << "only the latest tick still sounds";
}
