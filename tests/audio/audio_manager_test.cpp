/*
 * Drives an AudioManager in a real engine whose NullMixer stands in for sound output, so playback
 * can be checked by clip name and position as frames advance. The tests flip the music and sound
 * switches through a button, as a player would, and check both the playback and the picture the
 * button shows. Because the switches are static, SetUp turns them on again before each test.
 */
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"

using namespace engine;
using namespace game;

namespace {

AudioClipPtr Clip(const std::string& name) {
    // The samples are zeros, since only the length matters: 1000 samples at 100 per second.
    return AudioClip::Create(name, 100, 1, std::vector<float>(1000));  // 10 seconds
}

class AudioManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioManager::IsSoundOn = true;
        AudioManager::IsMusicOn = true;
        auto owned = std::make_unique<NullMixer>(engine);
        // The raw pointer is taken before the move hands the mixer to the engine. It stays valid
        // for as long as the engine keeps the service.
        mixer = owned.get();
        engine.SetService<Mixer>(std::move(owned));
        manager = &engine.CreateObject("AudioManager").AddComponent<AudioManager>();
        manager->MusicBtnEnabledImage = MakeSprite("music");
        manager->MusicBtnDisabledImage = MakeSprite("music_off");
        manager->SoundBtnEnabledImage = MakeSprite("effects");
        manager->SoundBtnDisabledImage = MakeSprite("effects_off");
        GameObject& buttonObject = engine.CreateObject("Toggle");
        // The Image sits on the same object as the Button. The manager is handed the button alone
        // and changes this picture, whose sprite name tells the tests which state is shown.
        face = &buttonObject.AddComponent<Image>();
        button = &buttonObject.AddComponent<Button>();
    }
    void Run(float seconds) {
        // Ten frames of 0.1 s make a second, so Run(0.5f) is five frames. The cast drops a
        // remainder: Run(0.25f) would be two.
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i) engine.Frame(0.1);
    }

    // Declared before the engine, so it is built first and destroyed last, and can also catch what
    // the engine logs while shutting down.
    LogCapture log;
    Engine engine;
    NullMixer* mixer = nullptr;
    AudioManager* manager = nullptr;
    Image* face = nullptr;
    Button* button = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, TheMusicToggleHoldsTheClipAndContinuesWhereItPaused) {
    manager->PlaySingleBg(Clip("theme"), 0.8f, true);
    Run(2);
    manager->MusicToggling(*button);
    EXPECT_FALSE(AudioManager::IsMusicOn);
    EXPECT_EQ(face->sprite->name, "music_off");
    // About two seconds into the ten-second clip, far enough from its end that looping cannot
    // disturb the comparison below.
    double heldAt = manager->SoundSource->Time();
    Run(3);
    EXPECT_FALSE(manager->SoundSource->IsPlaying());
    EXPECT_NEAR(manager->SoundSource->Time(), heldAt, 1e-6);
    manager->MusicToggling(*button);
    EXPECT_EQ(face->sprite->name, "music");
    Run(1);
    EXPECT_TRUE(manager->SoundSource->IsPlaying());
    // The tolerance leaves room for one 0.1 s frame of delay when playback resumes. A clip
    // restarted from zero would be at about 1 instead of 3.
    EXPECT_NEAR(manager->SoundSource->Time(), heldAt + 1, 0.15) << "the same clip continues";
}

TEST_F(AudioManagerTest, WithMusicOffANewClipIsPreparedLoopingButSilentUntilMusicIsOn) {
    manager->MusicToggling(*button);
    // The last argument is false here, yet the source is still expected to loop.
    manager->PlaySingleBg(Clip("level"), 0.5f, false);
    Run(0.5f);
    AudioSource& music = *manager->SoundSource;
    EXPECT_EQ(music.Clip()->Name(), "level");
    EXPECT_TRUE(music.Loop());
    EXPECT_FALSE(music.IsPlaying());
    // The manager renames the source's object after the clip it holds.
    EXPECT_EQ(music.Owner().Name(), "level");
    manager->MusicToggling(*button);
    Run(0.5f);
    EXPECT_TRUE(mixer->IsClipPlaying("level"));
}

TEST_F(AudioManagerTest, EffectsOffStaySilentAndTheToggleStopsNothingAlreadySounding) {
    manager->PlaySingleSfx(Clip("click"), 1);
    Run(0.5f);
    EXPECT_TRUE(mixer->IsClipPlaying("click"));
    manager->SoundToggling(*button);
    EXPECT_EQ(face->sprite->name, "effects_off");
    Run(0.5f);
    EXPECT_TRUE(mixer->IsClipPlaying("click")) << "the toggle stops nothing";
    // Silences "click" first, so the check below starts without an effect sounding and tests the
    // switch alone.
    manager->StopSFx();
    manager->PlaySingleSfx(Clip("grab"), 1);
    Run(0.5f);
    EXPECT_FALSE(mixer->IsClipPlaying("grab"));
}

TEST_F(AudioManagerTest, TheSwitchesAreSharedAndAMissingClipIsRefused) {
    GameObject& other = engine.CreateObject("Second");
    other.AddComponent<AudioManager>();
    // A Ref turns false once its object is destroyed, so this checks the second object without
    // touching its contents.
    EXPECT_FALSE(Ref<GameObject>(other)) << "a later copy destroys its own object";
    EXPECT_EQ(AudioManager::Instance.Get(), manager);
    manager->SoundToggling(*button);
    EXPECT_FALSE(AudioManager::IsSoundOn);
    manager->PlaySingleBg(nullptr, 1, true);
    // The null clip must be reported once, and the call must return without a crash.
    EXPECT_EQ(log.Count(LogLevel::Warning, "no clip"), 1);
}
