/*
 * Checks how an audio source turns its calls into mixer voices, by reading the voices back from a
 * null mixer. The fixture gives a test its own engine, mixer and source, and Advance() moves real
 * time on in quarter-second frames. Clip lengths are multiples of that step, so ends and positions
 * can be compared at the exact instant. A source has one voice for its own clip and a further one
 * for each one-shot, and the tests follow both kinds through pausing, stopping, disabling and
 * volume changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "audio_fixture.h"
#include "platform/core/log.h"

using namespace engine;
using test::AudioTest;
using test::SilentClip;

namespace {
// The endsAt of a voice with no known end: one that loops, or one that is paused.
constexpr double kForever = std::numeric_limits<double>::infinity();

// Gives the first voice whose clip has that name, or null. The result points into the vector
// passed in, so it is good only while that vector lives and is not reassigned.
const NullMixer::Voice* FindVoice(const std::vector<NullMixer::Voice>& voices,
                                  const std::string& clip) {
    for (const auto& v : voices)
        if (v.clip && v.clip->Name() == clip) return &v;
    return nullptr;
}
}  // namespace

TEST_F(AudioTest, OneShotsLayerAndEachEndsAfterItsOwnLength) {
    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(click);
    source.PlayOneShot(cry, 0.5f);

    auto voices = Voices();
    ASSERT_EQ(voices.size(), 3u);
    const auto* own = FindVoice(voices, "music");
    const auto* clickVoice = FindVoice(voices, "click");
    const auto* cryVoice = FindVoice(voices, "cry");
    ASSERT_TRUE(own && clickVoice && cryVoice);
    EXPECT_TRUE(own->loop);
    EXPECT_FALSE(own->oneShot);
    // Music is 2 s long, but a loop has no last pass, so no end is stated for it.
    EXPECT_EQ(own->endsAt, kForever);
    EXPECT_TRUE(clickVoice->oneShot);
    // Both one-shots start at time 0, so their ends equal their lengths: 0.5 for the click and 1.0
    // for the cry.
    EXPECT_DOUBLE_EQ(clickVoice->endsAt, 0.5);
    EXPECT_FLOAT_EQ(cryVoice->volume, 0.5f);
    EXPECT_DOUBLE_EQ(cryVoice->endsAt, 1.0);

    Advance(0.5);
    // Reassigning the vector leaves own, clickVoice and cryVoice dangling; look voices up again
    // from here on. The clock is at 0.5, the click's exact end, and a voice is already gone at
    // that instant.
    voices = Voices();
    EXPECT_EQ(voices.size(), 2u);
    EXPECT_EQ(FindVoice(voices, "click"), nullptr);
    Advance(0.5);
    voices = Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip->Name(), "music");
    EXPECT_TRUE(source.IsClipPlaying());
}

TEST_F(AudioTest, OneShotAloneMakesTheSourcePlayingButNotItsClip) {
    source.SetClip(music);
    source.PlayOneShot(click);
    // IsPlaying() counts one-shots as well, while IsClipPlaying() looks at the source's own clip
    // alone.
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FALSE(source.IsClipPlaying());
    Advance(0.5);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioTest, StopSilencesTheOwnClipAndEveryOneShot) {
    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(click);
    source.PlayOneShot(cry);
    // One frame takes the clip to 0.25, so the zero read after Stop() shows a rewind and not a
    // clip that had never moved.
    Advance(0.25);

    source.Stop();
    EXPECT_TRUE(Voices().empty());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0);

    source.Play();
    // A single voice shows that the one-shots cut off by Stop() do not come back with the clip.
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_DOUBLE_EQ(source.Time(), 0);
}

TEST_F(AudioTest, PlayRestartsAPlayingClipFromTheBeginning) {
    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    Advance(0.5);
    EXPECT_DOUBLE_EQ(source.Time(), 0.5);

    source.Play();
    auto voices = Voices();
    ASSERT_EQ(voices.size(), 1u);
    // The clock stood at 0.5 when Play() was called again. The old voice is replaced, not joined
    // by a second, and the position counts from the new start.
    EXPECT_DOUBLE_EQ(voices[0].startedAt, 0.5);
    EXPECT_DOUBLE_EQ(source.Time(), 0);
}

// Both ways of resuming continue where the pause held the voices, one-shots included.
TEST_F(AudioTest, PauseHoldsThePositionAndResumingContinuesFromThere) {
    struct Row {
        const char* name;
        std::function<void(AudioSource&)> resume;
    };
    const Row rows[] = {{"UnPause", [](AudioSource& s) { s.UnPause(); }},
                        {"Play", [](AudioSource& s) { s.Play(); }}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a source of its own, so its voices are found by a separate id. The
        // engine's clock runs on between rows: the first row takes 3 s in all, so the second
        // begins at 3 and its ends must be reckoned from start.
        auto& speaker = engine.CreateObject(row.name).AddComponent<AudioSource>();
        speaker.SetClip(music);
        double start = Now();
        speaker.Play();
        speaker.PlayOneShot(cry);
        Advance(0.5);
        speaker.Pause();
        EXPECT_FALSE(speaker.IsPlaying());
        EXPECT_TRUE(speaker.IsPaused());

        Advance(1.0);
        EXPECT_DOUBLE_EQ(speaker.Time(), 0.5);
        auto held = mixer.VoicesOf(speaker.SourceId());
        ASSERT_EQ(held.size(), 2u);
        for (const auto& v : held) {
            EXPECT_TRUE(v.paused);
            // While a voice is held its end would move with every frame, so none is stated until
            // it resumes.
            EXPECT_EQ(v.endsAt, kForever);
        }

        row.resume(speaker);
        EXPECT_TRUE(speaker.IsClipPlaying());
        EXPECT_DOUBLE_EQ(speaker.Time(), 0.5);
        auto resumed = mixer.VoicesOf(speaker.SourceId());
        ASSERT_EQ(resumed.size(), 2u);
        // Half of the 1 s cry was played before the 1 s pause, so its other half ends at 0.5 + 1.0
        // + 0.5 = 2.0 after the start. The 2 s music has 1.5 left and ends at 3.0.
        EXPECT_DOUBLE_EQ(FindVoice(resumed, "cry")->endsAt, start + 2.0);
        EXPECT_DOUBLE_EQ(FindVoice(resumed, "music")->endsAt, start + 3.0);

        Advance(0.5);
        // The time is now start + 2.0: the cry has just ended and the music stands at 1.0.
        EXPECT_EQ(mixer.VoicesOf(speaker.SourceId()).size(), 1u);
        Advance(0.75);
        EXPECT_TRUE(speaker.IsClipPlaying());
        EXPECT_DOUBLE_EQ(speaker.Time(), 1.75);
        Advance(0.25);
        EXPECT_FALSE(speaker.IsPlaying());
        // A clip that has run out reads as position 0, not as its length.
        EXPECT_DOUBLE_EQ(speaker.Time(), 0);
    }
}

TEST_F(AudioTest, SoundRunsOnRealTimeWhileGameTimeStandsStill) {
    // Scale 0 freezes game time, yet Advance() still moves the real clock that the voices are
    // timed by.
    engine.GetClock().SetScale(0);
    source.SetClip(cry);
    source.Play();
    Advance(0.5);
    EXPECT_DOUBLE_EQ(source.Time(), 0.5);
    Advance(0.5);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, LoopingClipWrapsAndEndsAfterItsPassOnceLoopingStops) {
    source.SetClip(cry);
    source.SetLoop(true);
    source.Play();
    Advance(1.25);
    EXPECT_TRUE(source.IsClipPlaying());
    // 1.25 s into a 1 s clip is one full pass plus 0.25 of the second.
    EXPECT_DOUBLE_EQ(source.Time(), 0.25);

    // Looping is switched off 0.25 into the second pass. That pass is still played out: 0.5 more
    // brings it to 0.75, and the last 0.25 ends it.
    source.SetLoop(false);
    Advance(0.5);
    EXPECT_TRUE(source.IsClipPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0.75);
    Advance(0.25);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, DisablingASourceStopsItsVoicesAndIgnoresPlayRequests) {
    // The callback takes the parent, the object and the source so that one table can silence the
    // sound at any of the three levels.
    struct Row {
        const char* name;
        std::function<void(GameObject& parent, GameObject& object, AudioSource&)> silence;
    };
    const Row rows[] = {
        {"source disabled", [](GameObject&, GameObject&, AudioSource& s) { s.SetEnabled(false); }},
        {"object deactivated",
         [](GameObject&, GameObject& o, AudioSource&) { o.SetActive(false); }},
        {"parent deactivated",
         [](GameObject& p, GameObject&, AudioSource&) { p.SetActive(false); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& parent = engine.CreateObject("Parent");
        auto& child = engine.CreateObject("Child", &parent);
        auto& speaker = child.AddComponent<AudioSource>();
        speaker.SetClip(music);
        speaker.SetLoop(true);
        speaker.Play();
        speaker.PlayOneShot(cry);
        ASSERT_EQ(mixer.VoicesOf(speaker.SourceId()).size(), 2u);

        row.silence(parent, child, speaker);
        EXPECT_TRUE(mixer.VoicesOf(speaker.SourceId()).empty());
        // Both kinds of request are tried, since a one-shot reaches the mixer without the source's
        // own clip being started.
        speaker.Play();
        speaker.PlayOneShot(click);
        EXPECT_TRUE(mixer.VoicesOf(speaker.SourceId()).empty());
        EXPECT_FALSE(speaker.IsPlaying());
    }
}

TEST_F(AudioTest, DestroyingTheObjectStopsItsVoices) {
    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(cry);
    // The id is copied while the source exists, so the check after the destruction needs nothing
    // from it.
    uint64_t id = source.SourceId();
    engine.Destroy(object);
    engine.Frame(kFrame);
    EXPECT_TRUE(mixer.VoicesOf(id).empty());
}

// A disabled music source is handed new music; enabling it plays the new clip from the start.
TEST_F(AudioTest, EnablingASourceWithAClipStartsItFromTheBeginning) {
    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    Advance(0.5);
    source.SetEnabled(false);
    source.SetClip(cry);
    // This request is dropped because the source is disabled. The voice found further down
    // therefore comes from enabling alone.
    source.Play();
    EXPECT_TRUE(Voices().empty());

    source.SetEnabled(true);
    auto voices = Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip->Name(), "cry");
    // The loop setting belongs to the source and outlasts the change of clip.
    EXPECT_TRUE(voices[0].loop);
    EXPECT_DOUBLE_EQ(source.Time(), 0);
}

// The alarm of a surveillance camera: a disabled source is enabled and told to play at once;
// that must give one voice, not the play-on-enable voice plus another.
TEST_F(AudioTest, EnableThenPlayGivesOneVoice) {
    auto& camera = engine.CreateObject("Camera");
    // With the object inactive, the clip can be set and the source disabled before anything could
    // start it.
    camera.SetActive(false);
    auto& alarm = camera.AddComponent<AudioSource>();
    alarm.SetClip(cry);
    alarm.SetEnabled(false);
    camera.SetActive(true);
    EXPECT_TRUE(mixer.VoicesOf(alarm.SourceId()).empty());

    alarm.SetEnabled(true);
    // Enabling has already started the clip, so Play() restarts that voice at position 0.
    alarm.Play();
    EXPECT_EQ(mixer.VoicesOf(alarm.SourceId()).size(), 1u);
}

TEST_F(AudioTest, PlayOnEnableOffKeepsAnEnabledSourceSilent) {
    source.SetPlayOnEnable(false);
    source.SetClip(music);
    // Going from disabled to enabled is what would start the clip if play-on-enable were left on.
    source.SetEnabled(false);
    source.SetEnabled(true);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, VolumeAndMuteReachEveryVoiceWithoutStoppingThem) {
    source.SetClip(music);
    source.SetVolume(0.5f);
    source.Play();
    source.PlayOneShot(cry, 0.5f);
    // Takes a new snapshot at each call and copies the two volumes out, as the pointers from
    // FindVoice() end with the local vector.
    auto gains = [&] {
        auto voices = Voices();
        return std::pair{FindVoice(voices, "music")->volume, FindVoice(voices, "cry")->volume};
    };
    // A one-shot's own scale is multiplied by the source volume: 0.5 * 0.5 = 0.25. The scale is
    // remembered, so raising the source to 1 gives 0.5.
    EXPECT_EQ(gains(), std::pair(0.5f, 0.25f));

    source.SetVolume(1);
    EXPECT_EQ(gains(), std::pair(1.f, 0.5f));
    source.SetMute(true);
    EXPECT_EQ(gains(), std::pair(0.f, 0.f));
    Advance(0.5);
    // Muting sets the gains to 0 but leaves the voices running, so the position moves on and
    // unmuting picks up mid-clip.
    EXPECT_TRUE(source.IsClipPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0.5);
    source.SetMute(false);
    EXPECT_EQ(gains(), std::pair(1.f, 0.5f));

    source.SetVolume(3);
    // Volumes above 1 are clamped to 1. NaN cannot be ordered against a limit, so it is turned
    // into 0 with a warning.
    EXPECT_FLOAT_EQ(source.Volume(), 1);
    LogCapture log;
    source.SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(source.Volume(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "volume is not a number"), 1);
}

TEST_F(AudioTest, ChangingTheClipStopsOnlyTheOwnClip) {
    source.SetClip(music);
    source.Play();
    source.PlayOneShot(cry);
    // A different clip ends the own voice and does not start by itself. The cry plays on, which is
    // why IsPlaying() stays true below.
    source.SetClip(click);
    auto voices = Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip->Name(), "cry");
    EXPECT_FALSE(source.IsClipPlaying());
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, SettingTheSameClipKeepsAPausedClipWhereItWas) {
    source.SetClip(music);
    source.Play();
    Advance(0.75);
    source.Pause();
    // Setting the clip that is already there must change nothing; treated as a new clip, it would
    // stop the voice and lose the position.
    source.SetClip(music);
    EXPECT_TRUE(source.IsPaused());
    EXPECT_DOUBLE_EQ(source.Time(), 0.75);
}

TEST_F(AudioTest, PlacedSourceFollowsItsObject) {
    source.SetSpatialBlend(1);
    source.SetClip(music);
    source.Play();
    // The object moves after Play(), so the placement read back cannot be the one the voice
    // started with; the frame passes it on.
    object.SetPosition({3, 0, -2});
    engine.Frame(kFrame);
    auto voices = Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].spatialBlend, 1);
    EXPECT_FLOAT_EQ(voices[0].placement.x, 3);
    EXPECT_FLOAT_EQ(voices[0].placement.z, -2);
}

TEST_F(AudioTest, PlayRequestsWithoutAClipWarnAndPlayNothing) {
    LogCapture log;
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_TRUE(Voices().empty());
    // The two requests have different messages: one for a source with no clip set, one for a null
    // clip handed to a one-shot.
    EXPECT_EQ(log.Count(LogLevel::Warning, "no clip to play"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "PlayOneShot without a clip"), 1);
}

TEST_F(AudioTest, OperationsAreCallableByName) {
    source.SetClip(music);
    // The result says the name was accepted; the state checked after each call shows that the
    // operation really ran.
    EXPECT_TRUE(source.CallByName("Play"));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(source.CallByName("Pause"));
    EXPECT_TRUE(source.IsPaused());
    EXPECT_TRUE(source.CallByName("Stop"));
    EXPECT_FALSE(source.IsPaused());
}
