#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameNamespace.h"

namespace game {

// The clip catalogue: the game's named clips, set by the designer on the scene object.
class AudioClipsSource : public Component {
  public:
    // The registered catalogue; a catalogue registers when none live is registered.
    static inline Ref<AudioClipsSource> Instance;

    AudioClipPtr MainMenuClip;
    AudioClipPtr LevelSelectionClip;
    AudioClipPtr GamePlayClip;
    AudioClipPtr PlayButtonClick;
    AudioClipPtr CloseButtonClip;
    AudioClipPtr GenericButtonClip;
    AudioClipPtr LevelFailedClip;
    AudioClipPtr LevelSuccessClip;
    AudioClipPtr AchievementUnlockedClip;
    AudioClipPtr JumpScars;
    AudioClipPtr typewritterEfect;
    AudioClipPtr grab;
    AudioClipPtr Door;
    AudioClipPtr LockedLock;
    AudioClipPtr PlayerDead;
    AudioClipPtr PowerButton;
    AudioClipPtr Wailer;
    AudioClipPtr RoccketLauncher;
    AudioClipPtr Blast;
    AudioClipPtr Lazer;

  protected:
    // Registers when none live is registered; otherwise the newcomer survives scene loads.
    void OnCreate() override;
};

}  // namespace game
