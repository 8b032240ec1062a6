/*
 * Builds the main menu's canvas with one play button that leads to the mode selection, and binds
 * the menu music to a start event instead of playing it during the build.
 */
#include "content/MainMenuScene.h"

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "content/FrontEndKit.h"
#include "platform/core/start_event.h"

namespace content {

using engine::GameObject;
using ui::At;

void BuildMainMenuScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = FrontEndScreen(engine, start, "ORBIT SWEEP");
    // The menu's music starts from the beginning every time the menu opens.
    canvas.AddComponent<engine::StartEvent>().onStart.BindCallable([] {
        // Both are looked up when the event fires; without either one the menu stays silent.
        game::SoundManager* sound = game::SoundManager::Instance();
        game::AudioClipsSource* clips = game::AudioClipsSource::Instance.Get();
        if (sound && clips) sound->PlayBackgroundMusic(clips->MainMenuClip);
    });
    ChoiceButton(canvas, "PlayButton", At(0.5f, 0.5f, 300, 100), "PLAY", 0, 0, kModeSelectionScene);
}

}  // namespace content
