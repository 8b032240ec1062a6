/*
 * Tests SoundManager, a singleton created on first request, and at the end the AudioClipsSource
 * registration. A NullMixer reports which clips play, a memory store supplies the saved sound
 * setting, and a log capture checks the singleton's messages. The singleton's state is static and
 * outlives the engine, so it has to be reset before a new manager is requested.
 */
#include <gtest/gtest.h>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/memory_prefs_store.h"

using namespace engine;
using namespace game;

namespace {

AudioClipPtr Clip(const std::string& name, float seconds = 2) {
    // One sample per hundredth of a second, so the default of 2 seconds gives 200 silent samples.
    return AudioClip::Create(name, 100, 1, std::vector<float>(static_cast<size_t>(seconds * 100)));
}

class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An earlier test may have left the singleton marked as destroyed, and Instance() would
        // then return null in this one.
        Singleton<SoundManager>::ResetForNewRun();
        prefs = &engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
        auto owned = std::make_unique<NullMixer>(engine);
        mixer = owned.get();
        engine.SetService<Mixer>(std::move(owned));
    }
    // The first call creates the manager, so stored settings have to be in place before it. It
    // dereferences the result and must not be used after the manager is destroyed without a reset.
    SoundManager& Manager() { return *SoundManager::Instance(); }
    bool Plays(const std::string& clip) { return mixer->IsClipPlaying(clip); }

    LogCapture log;
    Engine engine;
    PrefsStore* prefs = nullptr;
    NullMixer* mixer = nullptr;
};

}  // namespace

TEST_F(SoundManagerTest, TheFirstRequestCreatesOneSurvivingObjectAndLaterOnesAreSilent) {
    SoundManager* first = SoundManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Name(), "(singleton) SoundManager");
    EXPECT_TRUE(first->Owner().SurvivesSceneLoads());
    EXPECT_EQ(log.Count("[Singleton] An instance of SoundManager"), 1);
    log.Clear();
    EXPECT_EQ(SoundManager::Instance(), first);
    // The creation message belongs to the first request; finding the known instance again logs
    // nothing.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundManagerTest, TwoPlacedManagersLogTheErrorAndAfterDestructionNothingIsReturned) {
    engine.CreateObject("a").AddComponent<SoundManager>();
    engine.CreateObject("b").AddComponent<SoundManager>();
    SoundManager* found = SoundManager::Instance();
    EXPECT_NE(found, nullptr);
    // Exactly one error for the two placed managers. The next request returns the remembered
    // instance without searching again, so the log stays empty after Clear.
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "[Singleton] Something went really wrong  - there should never be more "
                        "than 1 singleton! Reopening the scene might fix it."),
              1);
    log.Clear();
    EXPECT_EQ(SoundManager::Instance(), found);
    EXPECT_TRUE(log.Lines().empty());
    engine.DestroyImmediate(found->Owner());
    // Destroying the instance does not make room for a new one. Each later request returns null
    // and warns again, hence the count of 2 after two calls.
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "[Singleton] Instance 'SoundManager' already destroyed on application "
                        "quit. Won't create again - returning null."),
              2);
}

TEST_F(SoundManagerTest, TheMasterFlagIsReadAsABooleanWord) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        bool soundOn;
    };
    // Upper and lower case and surrounding spaces are ignored, so "  fALSE " switches the sound
    // off. A word that is not a boolean, such as "yes", leaves it on.
    const Case cases[] = {{nullptr, true}, {"False", false}, {"  fALSE ", false},
                          {"True", true},  {"yes", true},    {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        Singleton<SoundManager>::ResetForNewRun();
        for (SoundManager* m : engine.FindComponents<SoundManager>(true))
            engine.DestroyImmediate(m->Owner());
        // Destroying the previous row's manager can mark the singleton as destroyed, so the state
        // is reset once more; otherwise Manager() would dereference null.
        Singleton<SoundManager>::ResetForNewRun();
        prefs->DeleteAll();
        // Written before Manager() creates the instance, so the new manager finds the value in the
        // store.
        if (c.stored) prefs->SetString(SoundManager::kSoundsSettingsKey, c.stored);
        SoundManager& m = Manager();
        EXPECT_EQ(m.EnableSounds(), c.soundOn);
        m.PlayBackgroundMusic(Clip("menu"));
        m.PlayEffect(Clip("click"));
        engine.Frame(0.1);
        EXPECT_EQ(Plays("menu"), c.soundOn);
        EXPECT_EQ(Plays("click"), c.soundOn);
        // The music switch is separate: a master flag of "False" silences the music but leaves
        // MusicEnabled() true.
        EXPECT_TRUE(m.MusicEnabled());
    }
}

TEST_F(SoundManagerTest, MusicSwitchedOffThenANewClipThenOnPlaysTheNewClip) {
    SoundManager& m = Manager();
    m.PlayBackgroundMusic(Clip("menu"));
    m.SetMusicEnabled(false);
    // Requested while music is off, this clip makes no sound but replaces "menu" as the one to
    // play when music returns.
    m.PlayBackgroundMusic(Clip("gameplay"));
    engine.Frame(0.1);
    EXPECT_FALSE(Plays("menu"));
    EXPECT_FALSE(Plays("gameplay"));
    m.SetMusicEnabled(true);
    engine.Frame(0.1);
    EXPECT_TRUE(Plays("gameplay"));
    EXPECT_FALSE(Plays("menu"));
}

TEST_F(SoundManagerTest, EffectsLayerAndAVocalSilencesThem) {
    SoundManager& m = Manager();
    m.PlayEffect(Clip("a"));
    m.PlayEffect(Clip("b"));
    engine.Frame(0.1);
    // The second effect does not cut off the first; both sound in the same frame.
    EXPECT_TRUE(Plays("a"));
    EXPECT_TRUE(Plays("b"));
    m.PlayVocal(Clip("cry"));
    engine.Frame(0.1);
    EXPECT_FALSE(Plays("a"));
    EXPECT_FALSE(Plays("b"));
    EXPECT_TRUE(Plays("cry"));
    m.PlayEffect(Clip("laser"), true);
    m.PlayEffect(Clip("click"));
    // With null instead of a particular clip, no effect may be left playing, neither "laser" nor
    // "click".
    m.StopEffect(nullptr);
    engine.Frame(0.1);
    EXPECT_FALSE(m.IsEffectsPlaying());
}

TEST_F(SoundManagerTest, PlayWithoutADefaultClipWarnsEachCall) {
    SoundManager& m = Manager();
    m.Play();
    m.Play();
    // The warning comes with each call, not just the first, so two calls give two.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Default Audio Clip is required for SoundManager "), 2);
    m.SetDefaultBGClip(Clip("theme"));
    m.Play();
    engine.Frame(0.1);
    EXPECT_TRUE(Plays("theme"));
}

TEST(ClipCatalogue, RegistersWhenNoneLiveElseTheNewcomerSurvives) {
    // Uses its own engine without a mixer or store, since registration needs neither.
    Engine e;
    AudioClipsSource& a = e.CreateObject("a").AddComponent<AudioClipsSource>();
    AudioClipsSource& b = e.CreateObject("b").AddComponent<AudioClipsSource>();
    // The first component keeps the registration when the second arrives. Only the second is
    // marked to survive scene loads, although Instance still points to the first.
    EXPECT_EQ(AudioClipsSource::Instance.Get(), &a);
    EXPECT_FALSE(a.Owner().SurvivesSceneLoads());
    EXPECT_TRUE(b.Owner().SurvivesSceneLoads());
}
