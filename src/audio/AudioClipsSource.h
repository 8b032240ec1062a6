#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// The clip catalogue: the game's named clips, set by the designer on the scene object.
class AudioClipsSource : public engine::Component {
  public:
    // The registered catalogue; a catalogue registers when none live is registered.
    static inline engine::Ref<AudioClipsSource> Instance;

    engine::AudioClipPtr MainMenuClip;
    engine::AudioClipPtr LevelSelectionClip;
    engine::AudioClipPtr GamePlayClip;
    engine::AudioClipPtr PlayButtonClick;
    engine::AudioClipPtr CloseButtonClip;
    engine::AudioClipPtr GenericButtonClip;
    engine::AudioClipPtr LevelFailedClip;
    engine::AudioClipPtr LevelSuccessClip;
    engine::AudioClipPtr AchievementUnlockedClip;
    engine::AudioClipPtr JumpScars;
    engine::AudioClipPtr typewritterEfect;
    engine::AudioClipPtr grab;
    engine::AudioClipPtr Door;
    engine::AudioClipPtr LockedLock;
    engine::AudioClipPtr PlayerDead;
    engine::AudioClipPtr PowerButton;
    engine::AudioClipPtr Wailer;
    engine::AudioClipPtr RoccketLauncher;
    engine::AudioClipPtr Blast;
    engine::AudioClipPtr Lazer;

  protected:
    // Registers when none live is registered; otherwise the newcomer survives scene loads.
    void OnCreate() override;
};

}  // namespace game
