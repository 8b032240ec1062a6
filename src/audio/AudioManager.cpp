#include "audio/AudioManager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "state/SharedInstance.h"

namespace game {

using namespace engine;

namespace {
// The picture is an Image on the button's own object; without one the switch still changes and
// only the picture is skipped.
void ShowFace(Button& button, const SpriteHandle& face) {
    if (Image* image = button.Owner().GetComponent<Image>()) image->sprite = face;
}
}  // namespace

void AudioManager::OnCreate() {
    SharedInstanceRule::KeepTheFirst(Instance, *this);
}

AudioSource& AudioManager::CheckNullAudioSource(Ref<AudioSource>& audio, bool is3D) {
    if (AudioSource* existing = audio.Get()) return *existing;
    GameObject& object = Owner().GetEngine().CreateObject("AudioSource", &Owner());
    AudioSource& source = object.AddComponent<AudioSource>();
    if (is3D) source.SetSpatialBlend(1);
    // Written back through the reference, so the caller's field is filled and later calls reuse
    // this source.
    audio = Ref<AudioSource>(source);
    return source;
}

bool AudioManager::setAudioPref(AudioSource& source, const AudioClipPtr& clip, bool loop,
                                float volume) {
    // A clip is required: its name names the source's object.
    if (!clip) {
        Log::Warning("AudioManager: no clip given to play");
        return false;
    }
    source.Owner().SetName(clip->Name());
    source.SetPlayOnEnable(true);
    source.SetLoop(loop);
    source.SetVolume(volume);
    source.SetClip(clip);
    return true;
}

void AudioManager::PlaySingleBg(AudioClipPtr clip, float v, bool loop) {
    AudioSource& music = CheckNullAudioSource(SoundSource, false);
    if (!IsMusicOn) {
        setAudioPref(music, clip, true, v);
        return;
    }
    if (!setAudioPref(music, clip, loop, v)) return;
    // The position alone decides: at 0 the source starts with Play, at 2.5, say, it is unpaused.
    if (music.Time() != 0)
        music.UnPause();
    else
        music.Play();
}

void AudioManager::PlaySingleSfx(AudioClipPtr clip, float v) {
    AudioSource& effects = CheckNullAudioSource(SfxSource, false);
    if (!IsSoundOn) {
        setAudioPref(effects, clip, true, v);
        return;
    }
    // A missing clip ends the condition before Play is reached.
    if (setAudioPref(effects, clip, false, v) && !effects.IsPlaying()) effects.Play();
}

void AudioManager::PlayOnShot(AudioClipPtr, float, Ref<AudioSource>& source) {
    // With effects off this returns before a source is created, unlike PlaySingleSfx.
    if (!IsSoundOn) return;
    AudioSource& played = CheckNullAudioSource(source, false);
    if (!played.IsPlaying()) played.Play();
}

void AudioManager::StopSingle() {
    AudioSource* music = SoundSource.Get();
    // Pausing keeps the position, which PlaySingleBg tests to choose between UnPause and Play.
    if (music && music->IsPlaying()) music->Pause();
}

void AudioManager::StopSFx() {
    if (AudioSource* effects = SfxSource.Get()) effects->Stop();
}

void AudioManager::StopExtraSFx(AudioSource* source) {
    if (source) source->Stop();
}

void AudioManager::ResumeBgSound() {
    AudioSource* music = SoundSource.Get();
    if (IsMusicOn && music && !music->IsPlaying()) music->Play();
}

void AudioManager::SoundToggling(Button& button) {
    IsSoundOn = !IsSoundOn;
    // The switch has already flipped, so the picture shows the new state.
    ShowFace(button, IsSoundOn ? SoundBtnEnabledImage : SoundBtnDisabledImage);
}

void AudioManager::MusicToggling(Button& button) {
    if (IsMusicOn) {
        IsMusicOn = false;
        StopSingle();
        ShowFace(button, MusicBtnDisabledImage);
        return;
    }
    IsMusicOn = true;
    AudioSource* music = SoundSource.Get();
    // This also starts a clip that PlaySingleBg only prepared while music was off.
    if (music && !music->IsPlaying()) music->Play();
    ShowFace(button, MusicBtnEnabledImage);
}

}  // namespace game
