/*
 * Turns play, pause and volume requests on an object into calls on the engine's mixer, and keeps
 * only voice ids and settings itself. One id stands for the own clip and a list holds the
 * one-shots; the mixer decides when a voice has ended, and the frame update then forgets its id.
 * Starting a sound may install a mixer, while the other calls work only with one that is already
 * there. Setters store their value first and then push it to the voices still held, so later
 * voices start with it too.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/call_table.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextSourceId{1};
}  // namespace

AudioSource::AudioSource() : sourceId_(nextSourceId++) {}

// One table, built on the first call, serves all sources; it holds only the methods that take no
// arguments.
const CallTable* AudioSource::Calls() const {
    static const CallTable table = CallTable::Of<AudioSource>({{"Play", &AudioSource::Play},
                                                               {"Stop", &AudioSource::Stop},
                                                               {"Pause", &AudioSource::Pause},
                                                               {"UnPause", &AudioSource::UnPause}});
    return &table;
}

// Null when no mixer is installed, so adjusting or querying a source never installs one as a side
// effect.
Mixer* AudioSource::LiveMixer() const {
    return Owner().GetEngine().FindService<Mixer>();
}

Mixer& AudioSource::GetMixer() const {
    return MixerOf(Owner().GetEngine());
}

// The clamp comes after the product: volume 0.5 with scale 4 gives 1, and lowering the volume to
// 0.1 then gives 0.4.
float AudioSource::Gain(float scale) const {
    return muted_ ? 0.f : ClampUnit(volume_ * scale);
}

VoiceStart AudioSource::MakeStart(AudioClipPtr clip, bool oneShot, float scale) const {
    VoiceStart start;
    start.clip = std::move(clip);
    start.source = sourceId_;
    start.loop = oneShot ? false : loop_;
    start.oneShot = oneShot;
    start.volume = Gain(scale);
    start.spatialBlend = spatialBlend_;
    start.position = Owner().Position();
    return start;
}

// The mixer also reports ids it no longer knows as ended, so voices it has already discarded are
// removed here as well.
void AudioSource::DropEndedOneShots(const Mixer& mixer) {
    std::erase_if(oneShots_,
                  [&](const OneShot& s) { return mixer.State(s.voice) == VoiceState::Ended; });
}

void AudioSource::StopMain() {
    if (mainVoice_ == 0) return;
    if (Mixer* mixer = LiveMixer()) mixer->Stop(mainVoice_);
    mainVoice_ = 0;
}

// Clearing the voice id also clears the paused state, so the next Play starts the new clip instead
// of resuming the old one.
void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    StopMain();
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (mainVoice_ != 0)
        if (Mixer* mixer = LiveMixer()) mixer->SetLoop(mainVoice_, loop);
}

void AudioSource::SetVolume(float volume) {
    // Tested before the clamp because std::clamp lets NaN through, which would then stay in every
    // later gain.
    if (!std::isfinite(volume)) {
        Log::Warning("AudioSource on '" + Owner().Name() + "': volume is not a number; using 0");
        volume = 0;
    }
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (!HasVoices()) return;
    Mixer* mixer = LiveMixer();
    if (!mixer) return;
    if (mainVoice_ != 0) mixer->SetVolume(mainVoice_, Gain(1));
    // Each one-shot is recomputed from its own stored scale, so repeated volume changes do not add
    // up.
    for (const OneShot& shot : oneShots_) mixer->SetVolume(shot.voice, Gain(shot.scale));
}

void AudioSource::SetMute(bool muted) {
    if (muted_ == muted) return;
    muted_ = muted;
    // volume_ is already within range, so this changes no setting and only sends the new gains to
    // the voices.
    SetVolume(volume_);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = ClampUnit(blend);
    if (!HasVoices()) return;
    Mixer* mixer = LiveMixer();
    if (!mixer) return;
    Vector3 position = Owner().Position();
    // Sent even for a blend of 0: OnFrame skips flat sources, so this is what turns a placed voice
    // flat again.
    if (mainVoice_ != 0) mixer->SetPlacement(mainVoice_, spatialBlend_, position);
    for (const OneShot& shot : oneShots_) mixer->SetPlacement(shot.voice, spatialBlend_, position);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return;
    // Looks at the own clip alone. If only one-shots are paused, the clip starts normally and they
    // stay held.
    if (IsPaused()) {
        UnPause();
        return;
    }
    if (!clip_) {
        Log::Warning("AudioSource on '" + Owner().Name() + "' has no clip to play");
        return;
    }
    Mixer& mixer = GetMixer();
    // The old voice has to be stopped before its id is overwritten, or it would sound on with
    // nothing left to stop it. If Start returns 0, the source simply has no own voice.
    if (mainVoice_ != 0) mixer.Stop(mainVoice_);
    mainVoice_ = mixer.Start(MakeStart(clip_, false, 1));
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!IsActiveAndEnabled()) return;
    if (!clip) {
        Log::Warning("AudioSource on '" + Owner().Name() + "': PlayOneShot without a clip");
        return;
    }
    // An infinite scale becomes silence here rather than full volume; the voice still starts and
    // is tracked.
    if (!std::isfinite(volumeScale) || volumeScale < 0) volumeScale = 0;
    Mixer& mixer = GetMixer();
    // Pruning on each start keeps the list from growing when many shots are played within one
    // frame.
    DropEndedOneShots(mixer);
    VoiceId voice = mixer.Start(MakeStart(std::move(clip), true, volumeScale));
    if (voice != 0) oneShots_.push_back({voice, volumeScale});
}

void AudioSource::Stop() {
    if (!HasVoices()) return;
    if (Mixer* mixer = LiveMixer()) {
        if (mainVoice_ != 0) mixer->Stop(mainVoice_);
        for (const OneShot& shot : oneShots_) mixer->Stop(shot.voice);
    }
    // The ids are forgotten even without a mixer, so HasVoices() is false afterwards and a second
    // Stop does nothing.
    mainVoice_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (!HasVoices()) return;
    Mixer* mixer = LiveMixer();
    if (!mixer) return;
    if (mainVoice_ != 0) mixer->SetPaused(mainVoice_, true);
    for (const OneShot& shot : oneShots_) mixer->SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
    if (!HasVoices() || !IsActiveAndEnabled()) return;
    Mixer* mixer = LiveMixer();
    if (!mixer) return;
    if (mainVoice_ != 0) mixer->SetPaused(mainVoice_, false);
    for (const OneShot& shot : oneShots_) mixer->SetPaused(shot.voice, false);
}

bool AudioSource::IsPlaying() const {
    if (!HasVoices()) return false;
    const Mixer* mixer = LiveMixer();
    if (!mixer) return false;
    if (mainVoice_ != 0 && mixer->State(mainVoice_) == VoiceState::Playing) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) {
        return mixer->State(s.voice) == VoiceState::Playing;
    });
}

bool AudioSource::IsClipPlaying() const {
    const Mixer* mixer = mainVoice_ != 0 ? LiveMixer() : nullptr;
    return mixer && mixer->State(mainVoice_) == VoiceState::Playing;
}

bool AudioSource::IsPaused() const {
    const Mixer* mixer = mainVoice_ != 0 ? LiveMixer() : nullptr;
    return mixer && mixer->State(mainVoice_) == VoiceState::Paused;
}

double AudioSource::Time() const {
    const Mixer* mixer = mainVoice_ != 0 ? LiveMixer() : nullptr;
    return mixer ? mixer->Position(mainVoice_) : 0;
}

void AudioSource::OnEnable() {
    if (playOnEnable_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // Must not depend on the source being active, unlike Play and UnPause, since it runs as the
    // source is being switched off.
    Stop();
}

void AudioSource::OnFrame() {
    if (!HasVoices()) return;
    Mixer* mixer = LiveMixer();
    if (!mixer) return;
    if (mainVoice_ != 0 && mixer->State(mainVoice_) == VoiceState::Ended) mainVoice_ = 0;
    // Ended voices are dropped before placement, so only live ones are moved. Paused voices are
    // kept and follow the object too.
    DropEndedOneShots(*mixer);
    if (spatialBlend_ <= 0) return;
    Vector3 position = Owner().Position();
    if (mainVoice_ != 0) mixer->SetPlacement(mainVoice_, spatialBlend_, position);
    for (const OneShot& shot : oneShots_) mixer->SetPlacement(shot.voice, spatialBlend_, position);
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
