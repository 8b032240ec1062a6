/*
 * Simulates sound playback without output, working out each voice's position from a clock instead
 * of advancing it step by step. A voice stores an anchor, a clip position paired with the clock
 * time at which it held, and pausing or changing the loop first moves that anchor to the present.
 * Ended voices stay in the list until the next successful pass through Start clears them, so
 * queries test for the end themselves.
 */
#include "platform/audio/null_mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

namespace {
// Frame times are sums of float deltas; a hair of tolerance lets a 1 s clip end in the frame
// at which 1 s has passed.
constexpr double kTimeTolerance = 1e-9;
constexpr double kForever = std::numeric_limits<double>::infinity();
}  // namespace

Mixer& MixerOf(Engine& engine) {
    // Once the null mixer is installed this lookup finds it, so the info line is not repeated on
    // each call.
    if (Mixer* mixer = engine.FindService<Mixer>()) return *mixer;
    Log::Info("no sound backend installed: sound plays silently on the null mixer");
    return engine.SetService<Mixer>(std::make_unique<NullMixer>(engine));
}

NullMixer::NullMixer(Engine& engine)
    : now_([&clock = engine.GetClock()] { return clock.RealTime(); }) {}

NullMixer::NullMixer(std::function<double()> now) : now_(std::move(now)) {}

NullMixer::Entry* NullMixer::Find(VoiceId voice) {
    for (Entry& entry : entries_)
        if (entry.id == voice) return &entry;
    return nullptr;
}

const NullMixer::Entry* NullMixer::Find(VoiceId voice) const {
    for (const Entry& entry : entries_)
        if (entry.id == voice) return &entry;
    return nullptr;
}

// With anchor position 0.25 set at clock 10, a voice at clock 10.5 has played 0.75 s; on a 0.75 s
// clip that is the end and gives -1. Looping voices never end here, and their result keeps growing
// past the clip length.
double NullMixer::Played(const Entry& entry, double now) const {
    double played = entry.paused ? entry.anchorTime : entry.anchorTime + (now - entry.anchorClock);
    if (!entry.start.loop && played + kTimeTolerance >= entry.start.clip->Length()) return -1;
    return played;
}

double NullMixer::ClipTime(const Entry& entry, double now) const {
    double played = Played(entry, now);
    if (played < 0) return 0;
    double length = entry.start.clip->Length();
    if (!entry.start.loop) return played;
    // Start refuses clips of length 0, so the divisor is positive. On a 2 s loop, 5 s played gives
    // 1.
    double wrapped = std::fmod(played, length);
    // A pass that has just completed counts as the start of the next one.
    return length - wrapped <= kTimeTolerance ? 0 : wrapped;
}

// Only for voices that have not ended: ClipTime gives 0 for an ended one, and anchoring there
// would play it again from the beginning. The position is read before the clock anchor moves,
// because it is computed from the old anchor.
void NullMixer::Rebase(Entry& entry, double now) {
    entry.anchorTime = ClipTime(entry, now);
    entry.anchorClock = now;
}

void NullMixer::DropEnded() {
    double now = now_();
    std::erase_if(entries_, [&](const Entry& e) { return Played(e, now) < 0; });
}

VoiceId NullMixer::Start(const VoiceStart& start, double offset) {
    if (!start.clip || start.clip->Length() <= 0) return 0;
    DropEnded();
    double now = now_();
    Entry entry{nextId_++, start, now, now, 0, false};
    entry.start.volume = ClampUnit(start.volume);
    if (entry.start.oneShot) entry.start.loop = false;
    double length = start.clip->Length();
    // Written as a negated comparison so that NaN is caught along with negative offsets.
    if (!(offset >= 0)) offset = 0;
    // A looping 2 s clip at offset 5 starts at 1; without looping the offset is cut to 2, which
    // counts as ended, so the call returns 0 and leaves no start record.
    entry.anchorTime = entry.start.loop ? std::fmod(offset, length) : std::min(offset, length);
    if (Played(entry, now) < 0) return 0;
    started_.push_back({now, start.source, start.clip->Name(), entry.start.oneShot,
                        entry.start.loop, entry.start.volume});
    if (started_.size() > kStartHistory) started_.pop_front();
    entries_.push_back(std::move(entry));
    return entries_.back().id;
}

void NullMixer::Stop(VoiceId voice) {
    std::erase_if(entries_, [&](const Entry& e) { return e.id == voice; });
}

void NullMixer::SetPaused(VoiceId voice, bool paused) {
    Entry* entry = Find(voice);
    double now = now_();
    if (!entry || entry->paused == paused || Played(*entry, now) < 0) return;
    // Anchoring must come before the flag changes. A voice started at 10 and paused at 12 is held
    // at 2; resumed at 20 it is anchored to 20, so at 21 it stands at 3 and the pause is not
    // counted.
    Rebase(*entry, now);
    entry->paused = paused;
}

void NullMixer::SetVolume(VoiceId voice, float volume) {
    if (Entry* entry = Find(voice)) entry->start.volume = ClampUnit(volume);
}

void NullMixer::SetLoop(VoiceId voice, bool loop) {
    Entry* entry = Find(voice);
    double now = now_();
    if (!entry || entry->start.oneShot || Played(*entry, now) < 0) return;
    // Wraps the position into the current pass first. Switching a 2 s loop off after 5 s leaves 1
    // s to play, whereas the unwrapped 5 would end it at once.
    Rebase(*entry, now);
    entry->start.loop = loop;
}

void NullMixer::SetPlacement(VoiceId voice, float spatialBlend, Vector3 position) {
    if (Entry* entry = Find(voice)) {
        entry->start.spatialBlend = ClampUnit(spatialBlend);
        entry->start.position = position;
    }
}

void NullMixer::SetListener(Vector3 position, Quaternion rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

VoiceState NullMixer::State(VoiceId voice) const {
    const Entry* entry = Find(voice);
    if (!entry || Played(*entry, now_()) < 0) return VoiceState::Ended;
    return entry->paused ? VoiceState::Paused : VoiceState::Playing;
}

double NullMixer::Position(VoiceId voice) const {
    const Entry* entry = Find(voice);
    return entry ? ClipTime(*entry, now_()) : 0;
}

NullMixer::Voice NullMixer::Describe(const Entry& entry, double now) const {
    Voice voice;
    voice.id = entry.id;
    voice.source = entry.start.source;
    voice.clip = entry.start.clip;
    voice.loop = entry.start.loop;
    voice.oneShot = entry.start.oneShot;
    voice.paused = entry.paused;
    voice.volume = entry.start.volume;
    voice.spatialBlend = entry.start.spatialBlend;
    voice.placement = entry.start.position;
    voice.startedAt = entry.startedAt;
    voice.time = ClipTime(entry, now);
    voice.endsAt = entry.paused || entry.start.loop
                       ? kForever
                       : entry.anchorClock + (entry.start.clip->Length() - entry.anchorTime);
    return voice;
}

std::vector<NullMixer::Voice> NullMixer::Voices() const {
    // A single clock reading serves all entries, so the returned voices describe the same moment;
    // the list order is the order of starting.
    double now = now_();
    std::vector<Voice> voices;
    for (const Entry& entry : entries_)
        if (Played(entry, now) >= 0) voices.push_back(Describe(entry, now));
    return voices;
}

std::vector<NullMixer::Voice> NullMixer::VoicesOf(uint64_t source) const {
    std::vector<Voice> voices = Voices();
    std::erase_if(voices, [&](const Voice& v) { return v.source != source; });
    return voices;
}

bool NullMixer::IsClipPlaying(std::string_view clipName) const {
    double now = now_();
    // The end test is needed although the entry exists, since a finished voice may still be in the
    // list.
    for (const Entry& entry : entries_)
        if (!entry.paused && entry.start.clip->Name() == clipName && Played(entry, now) >= 0)
            return true;
    return false;
}

}  // namespace engine
