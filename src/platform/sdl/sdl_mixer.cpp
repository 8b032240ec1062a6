/*
 * Plays the engine's voices through SDL_mixer, giving each one a channel of its own and keeping
 * the bookkeeping SDL_mixer lacks. Start converts the clip, or takes the converted copy from the
 * cache, picks a free channel and hands over to PlayFrom, which also does the restarts that
 * resuming and looping can need. Nothing calls back when a sound ends: a voice counts as ended
 * once its channel falls silent while it isn't paused, and its record stays listed until the next
 * Start or Stop clears it. Positions come from a wall clock anchored at each start, pause and
 * resume, not from the device.
 */
#include "platform/sdl/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdl/sdl_log.h"

namespace engine {

namespace {

using WallClock = std::chrono::steady_clock;

// Start and ceiling of the channel pool, which FreeChannel doubles on demand: 32, 64, 128, 256.
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

// A clip in the device's format, and the chunk that plays it whole.
struct Converted {
    std::vector<Uint8> bytes;
    size_t frames = 0;
    double length = 0;
    // Points into `bytes` without owning them, so `bytes` must not change size or move once this
    // is set.
    Mix_Chunk* chunk = nullptr;

    Converted() = default;
    // A copy would free the same chunk twice.
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    // Runs before `bytes` is destroyed, so the chunk goes while its samples still exist.
    ~Converted() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// Has no destructor that frees `part`: whoever discards a voice must call FreePart first. Moving a
// voice is fine, as a moved vector keeps its buffer and `part` goes on pointing at the right
// bytes.
struct Voice {
    VoiceId id = 0;
    int channel = -1;
    std::shared_ptr<Converted> clip;
    // Its own chunk when it plays from inside the clip (an offset, a loop made looping late).
    Mix_Chunk* part = nullptr;
    // Filled just for a loop begun inside its clip; a one-pass part points straight into the
    // clip's bytes, which `clip` keeps alive.
    std::vector<Uint8> partBytes;
    bool loop = false;
    bool paused = false;
    // Set when looping changes during a pause: the channel's chunk no longer fits and PlayFrom
    // must replace it.
    bool restartOnResume = false;
    // Clip seconds at `anchorTime` (while playing) or where it is held (while paused).
    double anchorPosition = 0;
    WallClock::time_point anchorTime;
    float volume = 1;
    float blend = 0;
    Vector3 position;
};

double SecondsSince(WallClock::time_point t) {
    return std::chrono::duration<double>(WallClock::now() - t).count();
}

}  // namespace

struct SdlMixer::Impl {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    size_t frameBytes = 0;
    int allocated = 0;
    std::string description;
    struct CachedClip {
        std::weak_ptr<const AudioClip> clip;
        std::shared_ptr<Converted> converted;
    };
    // Keyed by clip id. The weak pointer lets the game's clip die; the converted copy then lasts
    // until no voice uses it.
    std::unordered_map<uint64_t, CachedClip> clips;
    std::vector<Voice> voices;
    // Starts at 1 because Start returns 0 for "nothing plays". Ids aren't reused.
    VoiceId nextId = 1;
    Vector3 listenerPosition;
    Quaternion listenerRotation;

    // Order matters: silence the channels, free the chunks they were reading, then close the
    // device and the subsystem that Open started.
    ~Impl() {
        Mix_HaltChannel(-1);
        for (Voice& v : voices) FreePart(v);
        voices.clear();
        clips.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void FreePart(Voice& v) {
        if (v.part) Mix_FreeChunk(v.part);
        v.part = nullptr;
        v.partBytes.clear();
    }

    bool Ended(const Voice& v) const { return !v.paused && Mix_Playing(v.channel) == 0; }

    // An ended voice is treated like an unknown id, so calls on a stale id fall through as no-ops.
    Voice* Find(VoiceId id) {
        for (Voice& v : voices)
            if (v.id == id) return Ended(v) ? nullptr : &v;
        return nullptr;
    }
    const Voice* Find(VoiceId id) const { return const_cast<Impl*>(this)->Find(id); }

    // Voices go first, since each holds a share of its converted clip; a use count of 1 then means
    // that the cache alone still has it.
    void DropEnded() {
        std::erase_if(voices, [this](Voice& v) {
            if (!Ended(v)) return false;
            FreePart(v);
            return true;
        });
        std::erase_if(clips, [](const auto& entry) {
            return entry.second.clip.expired() && entry.second.converted.use_count() == 1;
        });
    }

    std::shared_ptr<Converted> Convert(const AudioClipPtr& clip) {
        if (auto it = clips.find(clip->Id()); it != clips.end()) return it->second.converted;
        SDL_AudioStream* stream =
            SDL_NewAudioStream(AUDIO_F32SYS, Uint8(clip->Channels()), clip->SampleRate(), format,
                               Uint8(channels), frequency);
        if (!stream) {
            Log::Warning("sound clip '" + clip->Name() + "' cannot be converted for the device (" +
                         SDL_GetError() + ")");
            return nullptr;
        }
        const std::vector<float>& samples = clip->Samples();
        SDL_AudioStreamPut(stream, samples.data(), int(samples.size() * sizeof(float)));
        // Pushes out the tail that the resampler holds back while it waits for more input.
        SDL_AudioStreamFlush(stream);
        auto converted = std::make_shared<Converted>();
        converted->bytes.resize(size_t(SDL_AudioStreamAvailable(stream)));
        int got = SDL_AudioStreamGet(stream, converted->bytes.data(), int(converted->bytes.size()));
        SDL_FreeAudioStream(stream);
        // Cuts to whole frames, with an error (-1) counted as nothing: at 4 bytes a frame, 1003
        // bytes become 1000, or 250 frames.
        converted->bytes.resize(size_t(std::max(0, got)) / frameBytes * frameBytes);
        converted->frames = converted->bytes.size() / frameBytes;
        converted->length = double(converted->frames) / frequency;
        if (converted->frames == 0) return nullptr;
        // Taken after the last resize, because the chunk keeps this very pointer.
        converted->chunk =
            Mix_QuickLoad_RAW(converted->bytes.data(), Uint32(converted->bytes.size()));
        if (!converted->chunk) return nullptr;
        clips[clip->Id()] = {clip, converted};
        return converted;
    }

    // A silent channel still counts as taken while a listed voice names it. Otherwise an ended
    // voice would seem to play again as soon as its channel was reused.
    int FreeChannel() {
        auto taken = [this](int channel) {
            return std::any_of(voices.begin(), voices.end(),
                               [channel](const Voice& v) { return v.channel == channel; });
        };
        for (int channel = 0; channel < allocated; ++channel)
            if (!taken(channel) && Mix_Playing(channel) == 0) return channel;
        if (allocated >= kMostChannels) return -1;
        // The first new channel has the old count as its index: growing from 32 to 64 gives
        // channel 32.
        int first = allocated;
        allocated = Mix_AllocateChannels(std::min(kMostChannels, allocated * 2));
        return first < allocated ? first : -1;
    }

    // Volume times the distance fade, and the pan, of a placed voice.
    void ApplyMix(const Voice& v) {
        float gain = 1, left = 1, right = 1;
        if (v.blend > 0) {
            Vector3 relative = listenerRotation.Inverse() * (v.position - listenerPosition);
            float distance = relative.Magnitude();
            float fade = distance <= 1 ? 1.f : 1.f / distance;
            float pan = distance > 1e-4f ? std::clamp(relative.x / distance, -1.f, 1.f) : 0.f;
            // Equal power, scaled so a centred voice keeps its full level.
            float l = std::min(1.f, std::sqrt((1 - pan) * 0.5f) * 1.41421356f);
            float r = std::min(1.f, std::sqrt((1 + pan) * 0.5f) * 1.41421356f);
            gain = Lerp(1.f, fade, v.blend);
            left = Lerp(1.f, l, v.blend);
            right = Lerp(1.f, r, v.blend);
        }
        Mix_Volume(v.channel, int(std::lround(ClampUnit(v.volume * gain) * MIX_MAX_VOLUME)));
        if (channels >= 2)
            Mix_SetPanning(v.channel, Uint8(std::lround(left * 255)),
                           Uint8(std::lround(right * 255)));
    }

    // (Re)starts the voice at `position` seconds into its clip; false when nothing is left to
    // play (a one-pass voice at or past its end) or the device refuses.
    bool PlayFrom(Voice& v, double position) {
        // The channel must stop before FreePart takes away the samples it may be reading.
        if (Mix_Playing(v.channel)) Mix_HaltChannel(v.channel);
        FreePart(v);
        const Converted& clip = *v.clip;
        size_t frame = size_t(std::max(0.0, position) * frequency);
        // At 48000 Hz, 5.5 seconds into a 2-second loop is frame 264000, which wraps to 72000, or
        // 1.5 seconds.
        if (v.loop) frame %= clip.frames;
        if (frame >= clip.frames) return false;
        Mix_Chunk* chunk = clip.chunk;
        if (frame > 0) {
            size_t offset = frame * frameBytes;
            if (v.loop) {
                // A loop that starts inside the clip wraps round to its beginning each pass.
                v.partBytes.assign(clip.bytes.begin() + long(offset), clip.bytes.end());
                v.partBytes.insert(v.partBytes.end(), clip.bytes.begin(),
                                   clip.bytes.begin() + long(offset));
                v.part = Mix_QuickLoad_RAW(v.partBytes.data(), Uint32(v.partBytes.size()));
            } else {
                v.part = Mix_QuickLoad_RAW(const_cast<Uint8*>(clip.bytes.data()) + offset,
                                           Uint32(clip.bytes.size() - offset));
            }
            // From here on a failure leaves the voice silent but still holding its data; callers
            // free or stop it.
            if (!v.part) return false;
            chunk = v.part;
        }
        // Clears the panning left by the channel's previous voice; the new mix is set before
        // playing, so the first samples already have the right level.
        Mix_UnregisterAllEffects(v.channel);
        ApplyMix(v);
        if (Mix_PlayChannel(v.channel, chunk, v.loop ? -1 : 0) < 0) return false;
        // Anchors to the frame really used, after wrapping and rounding down.
        v.anchorPosition = double(frame) / frequency;
        v.anchorTime = WallClock::now();
        v.paused = false;
        return true;
    }

    // From anchor 1.5 with 2 seconds gone, a 3-second loop is at 0.5 while a one-pass voice stays
    // at 3. The length is never 0, since Convert rejects empty results.
    double PositionOf(const Voice& v) const {
        if (v.paused) return v.anchorPosition;
        double p = v.anchorPosition + SecondsSince(v.anchorTime);
        double length = v.clip->length;
        return v.loop ? std::fmod(p, length) : std::min(p, length);
    }
};

SdlMixer::SdlMixer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because the header knows Impl by name alone, and deleting it needs the full type.
SdlMixer::~SdlMixer() = default;

std::unique_ptr<SdlMixer> SdlMixer::Open(std::string& why) {
    sdl::RouteSdlLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Created once both the subsystem and the device are open, because its destructor closes both.
    auto impl = std::make_unique<Impl>();
    // The device may differ from what was asked for, and raw chunks are played unconverted, so
    // Convert must aim at the real format.
    Mix_QuerySpec(&impl->frequency, &impl->format, &impl->channels);
    impl->frameBytes = size_t(impl->channels) * (SDL_AUDIO_BITSIZE(impl->format) / 8);
    impl->allocated = Mix_AllocateChannels(kFirstChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    impl->description = std::to_string(impl->frequency) + " Hz, " + std::to_string(impl->channels) +
                        " channels on " + (driver ? driver : "an unnamed driver");
    return std::unique_ptr<SdlMixer>(new SdlMixer(std::move(impl)));
}

const std::string& SdlMixer::DeviceDescription() const {
    return impl_->description;
}

int SdlMixer::LiveVoices() const {
    return int(std::count_if(impl_->voices.begin(), impl_->voices.end(),
                             [this](const Voice& v) { return !impl_->Ended(v); }));
}

// Returns 0 whenever nothing plays: no samples, a failed conversion, no channel, or an offset at
// or past the end of a one-pass clip. Ended voices are dropped first so that their channels are
// free again.
VoiceId SdlMixer::Start(const VoiceStart& start, double offset) {
    Impl& m = *impl_;
    m.DropEnded();
    if (!start.clip || start.clip->Frames() == 0) return 0;
    std::shared_ptr<Converted> converted = m.Convert(start.clip);
    if (!converted) return 0;
    int channel = m.FreeChannel();
    if (channel < 0) {
        Log::Warning("sound '" + start.clip->Name() + "' not played: all " +
                     std::to_string(kMostChannels) + " mixer channels are busy");
        return 0;
    }
    Voice v;
    v.id = m.nextId++;
    v.channel = channel;
    v.clip = std::move(converted);
    v.loop = start.loop && !start.oneShot;
    v.volume = ClampUnit(start.volume);
    v.blend = ClampUnit(start.spatialBlend);
    v.position = start.position;
    if (!m.PlayFrom(v, std::isfinite(offset) ? offset : 0)) {
        Impl::FreePart(v);
        return 0;
    }
    m.voices.push_back(std::move(v));
    return m.voices.back().id;
}

// Searches the list directly so that an ended voice is removed too. Erasing shifts the later
// voices, so no Voice pointer may be used after this call.
void SdlMixer::Stop(VoiceId voice) {
    Impl& m = *impl_;
    auto it = std::find_if(m.voices.begin(), m.voices.end(),
                           [voice](const Voice& v) { return v.id == voice; });
    if (it == m.voices.end()) return;
    Mix_HaltChannel(it->channel);
    Impl::FreePart(*it);
    m.voices.erase(it);
}

void SdlMixer::SetPaused(VoiceId voice, bool paused) {
    Impl& m = *impl_;
    Voice* v = m.Find(voice);
    if (!v || v->paused == paused) return;
    if (paused) {
        // Read before `paused` is set, as PositionOf returns the old anchor for a paused voice.
        v->anchorPosition = m.PositionOf(*v);
        v->paused = true;
        Mix_Pause(v->channel);
        return;
    }
    if (v->restartOnResume) {
        v->restartOnResume = false;
        if (!m.PlayFrom(*v, v->anchorPosition)) Stop(voice);
        return;
    }
    v->paused = false;
    // Moves the anchor to now, so the time spent paused doesn't count.
    v->anchorTime = WallClock::now();
    Mix_Resume(v->channel);
}

void SdlMixer::SetVolume(VoiceId voice, float volume) {
    Impl& m = *impl_;
    if (Voice* v = m.Find(voice)) {
        v->volume = ClampUnit(volume);
        m.ApplyMix(*v);
    }
}

void SdlMixer::SetLoop(VoiceId voice, bool loop) {
    Impl& m = *impl_;
    Voice* v = m.Find(voice);
    if (!v || v->loop == loop) return;
    if (v->paused) {
        // The channel's chunk plays the old way; it is swapped when the voice resumes.
        v->loop = loop;
        v->restartOnResume = true;
        return;
    }
    if (!loop) {
        // Ends where the current pass ends.
        double remaining = v->clip->length - m.PositionOf(*v);
        // Read while `loop` is still true, so that it wraps; after several passes a one-pass
        // reading would be stuck at the clip's length.
        v->anchorPosition = m.PositionOf(*v);
        v->anchorTime = WallClock::now();
        v->loop = false;
        // The channel keeps looping and is cut off by time, as its chunk may begin mid-clip: 1.25
        // seconds into a 3-second clip leaves 1750 ms. The minimum of 1 matters because SDL_mixer
        // takes 0 as no limit.
        Mix_ExpireChannel(v->channel, std::max(1, int(std::lround(remaining * 1000))));
        return;
    }
    // A channel can't change its loop count while playing, so it starts again from the same spot.
    double at = m.PositionOf(*v);
    v->loop = true;
    if (!m.PlayFrom(*v, at)) Stop(voice);
}

void SdlMixer::SetPlacement(VoiceId voice, float spatialBlend, Vector3 position) {
    Impl& m = *impl_;
    if (Voice* v = m.Find(voice)) {
        v->blend = ClampUnit(spatialBlend);
        v->position = position;
        m.ApplyMix(*v);
    }
}

void SdlMixer::SetListener(Vector3 position, Quaternion rotation) {
    Impl& m = *impl_;
    m.listenerPosition = position;
    m.listenerRotation = rotation;
    // Voices at blend 0 don't depend on the listener, so they are skipped.
    for (Voice& v : m.voices)
        if (v.blend > 0 && !m.Ended(v)) m.ApplyMix(v);
}

VoiceState SdlMixer::State(VoiceId voice) const {
    const Voice* v = impl_->Find(voice);
    if (!v) return VoiceState::Ended;
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

double SdlMixer::Position(VoiceId voice) const {
    const Voice* v = impl_->Find(voice);
    return v ? impl_->PositionOf(*v) : 0;
}

// The description is logged before the mixer is handed to the engine, which leaves the local
// pointer empty.
Mixer& InstallSdlAudio(Engine& engine) {
    std::string why;
    if (std::unique_ptr<SdlMixer> mixer = SdlMixer::Open(why)) {
        Log::Info("sound: " + mixer->DeviceDescription());
        return engine.SetService<Mixer>(std::move(mixer));
    }
    Log::Info("no sound device (" + why + "): sound plays silently on the null mixer");
    return engine.SetService<Mixer>(std::make_unique<NullMixer>(engine));
}

}  // namespace engine
