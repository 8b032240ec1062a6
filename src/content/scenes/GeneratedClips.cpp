/*
 * Synthesises the game's sounds from formulas. Render turns a function of time into a mono clip
 * whose samples are computed later; Blip, Melody and MusicLoop shape common sounds on top of it,
 * and one-off effects pass their own lambda. The Clips struct holds the results, TheClips creates
 * it on first use, and the public functions hand out its handles, so callers share the same clips.
 */
#include "content/scenes/GeneratedClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/angles.h"

namespace content {

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 2 * engine::kPi;

// A sound as a function of time in seconds, sampled over `seconds` when it is first played:
// the music alone would take tens of milliseconds of every start.
engine::AudioClipPtr Render(const std::string& name, float seconds,
                            std::function<float(float)> wave) {
    auto frames = static_cast<size_t>(seconds * kRate);
    // The lambda runs long after Render has returned, so it must capture by value. The same goes
    // for the wave functions passed in, which may only hold copies.
    return engine::AudioClip::CreateRendered(name, kRate, 1, frames, [frames, wave] {
        std::vector<float> samples(frames);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::clamp(wave(static_cast<float>(i) / kRate), -1.0f, 1.0f);
        return samples;
    });
}

// Deterministic white noise in -1..1.
float Noise(float t) {
    // Hashes the sample's index, so one moment gives the same value on every playback. The
    // products wrap in unsigned arithmetic, which is well defined; t must not be negative. The low
    // 16 bits, 0 to 65535, are then mapped onto -1 to 1: at t = 0 the hash stays 0 and the result
    // is -1.
    uint32_t x = static_cast<uint32_t>(t * kRate) * 2654435761u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return static_cast<float>(x & 0xFFFF) / 32767.5f - 1.0f;
}

// An envelope that starts at 1 and falls to about 0.37 after 1 / rate seconds.
float Decay(float t, float rate) {
    return std::exp(-t * rate);
}
float Tone(float t, float hz) {
    return std::sin(kTau * hz * t);
}
// Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 and -12 gives 220.
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// A blip whose pitch slides from `from` to `to` hertz.
engine::AudioClipPtr Blip(const std::string& name, float seconds, float from, float to,
                          float volume) {
    return Render(name, seconds, [=](float t) {
        float hz = from + (to - from) * (t / seconds);
        // Dividing the rate by the length makes a blip of any duration end at exp(-6), about
        // 0.0025 of its volume, so it stops without a click.
        return volume * Tone(t, hz) * Decay(t, 6 / seconds);
    });
}

// Notes one after another, each `step` seconds long.
engine::AudioClipPtr Melody(const std::string& name, const std::vector<int>& notes, float step,
                            float volume) {
    // The extra 0.3 s lets the last note ring out: four notes of 0.22 s make a clip of 1.18 s.
    float seconds = step * static_cast<float>(notes.size()) + 0.3f;
    return Render(name, seconds, [=](float t) {
        // In the tail t / step runs past the list, so the index is held at the last note: with
        // four notes of 0.22 s, t = 1.0 gives 4, held at 3. The list must not be empty, or size()
        // - 1 wraps round.
        size_t index = std::min(notes.size() - 1, static_cast<size_t>(t / step));
        float local = t - step * static_cast<float>(index);
        float hz = Note(notes[index]);
        // The envelope uses the note's own time, so it strikes afresh at each step; the second
        // tone, an octave up, brightens it.
        return volume * (Tone(t, hz) + 0.3f * Tone(t, hz * 2)) * Decay(local, 5);
    });
}

// A looping music bed: a chord progression with a soft pulse, whole bars so it loops cleanly.
engine::AudioClipPtr MusicLoop(const std::string& name, const std::vector<int>& roots,
                               float barSeconds) {
    float seconds = barSeconds * static_cast<float>(roots.size());
    return Render(name, seconds, [=](float t) {
        // Rounding near the end could give an index one past the last bar; the cap prevents that.
        // The roots must not be empty.
        size_t bar = std::min(roots.size() - 1, static_cast<size_t>(t / barSeconds));
        float inBar = t - barSeconds * static_cast<float>(bar);
        float root = Note(roots[bar] - 12);
        // A major chord an octave below the listed root: 1.2599 is four semitones up, 1.4983 is
        // seven.
        float pad = Tone(t, root) + 0.6f * Tone(t, root * 1.2599f) + 0.5f * Tone(t, root * 1.4983f);
        // Four pulses a bar: with 2 s bars one falls every 0.5 s and has faded to under 1% by the
        // next.
        float beat = std::fmod(inBar, barSeconds / 4);
        float pulse = Tone(t, root * 2) * Decay(beat, 10);
        return 0.12f * pad + 0.1f * pulse;
    });
}

// The numbers in the melody and music lists are semitones from A4, as Note takes them. Creating
// the struct only makes the clip objects, so it costs little.
struct Clips {
    engine::AudioClipPtr menuMusic = MusicLoop("MainMenuMusic", {0, -4, -7, -2}, 2.0f);
    engine::AudioClipPtr selectionMusic = MusicLoop("LevelSelectionMusic", {3, 0, 5, -2}, 2.0f);
    engine::AudioClipPtr gameplayMusic = MusicLoop("GamePlayMusic", {-5, -3, -8, -1}, 1.6f);
    engine::AudioClipPtr playClick = Blip("PlayButtonClick", 0.18f, 520, 980, 0.5f);
    engine::AudioClipPtr closeClick = Blip("CloseButtonClick", 0.12f, 700, 380, 0.45f);
    engine::AudioClipPtr click = Blip("Click", 0.07f, 1200, 900, 0.45f);
    engine::AudioClipPtr failed = Melody("LevelFailed", {0, -3, -7, -12}, 0.22f, 0.35f);
    engine::AudioClipPtr success = Melody("LevelSuccess", {0, 4, 7, 12, 16}, 0.14f, 0.35f);
    engine::AudioClipPtr achievement = Melody("Achievement", {7, 12, 19}, 0.1f, 0.35f);
    engine::AudioClipPtr jumpScare = Render("JumpScare", 0.9f, [](float t) {
        return 0.7f * (Noise(t) * 0.6f + 0.4f * Tone(t, 90 + 400 * t)) * Decay(t, 3);
    });
    engine::AudioClipPtr typewriter =
        Render("Typewriter", 0.05f, [](float t) { return 0.4f * Noise(t) * Decay(t, 120); });
    engine::AudioClipPtr grab = Blip("Grab", 0.15f, 300, 650, 0.5f);
    engine::AudioClipPtr door = Render("Door", 0.6f, [](float t) {
        return 0.4f * Tone(t, 70 + 30 * std::sin(t * 9)) * Decay(t, 4) +
               0.1f * Noise(t) * Decay(t, 12);
    });
    engine::AudioClipPtr locked = Blip("LockedLock", 0.2f, 240, 200, 0.5f);
    engine::AudioClipPtr playerDead = Melody("PlayerDead", {-12, -13, -17}, 0.3f, 0.4f);
    engine::AudioClipPtr power = Blip("PowerButton", 0.3f, 150, 600, 0.45f);
    engine::AudioClipPtr wailer = Render("Wailer", 1.4f, [](float t) {
        float hz = 520 + 180 * std::sin(t * 11) - 120 * t;
        return 0.45f * (Tone(t, hz) + 0.3f * Tone(t, hz * 1.5f)) * Decay(t, 1.2f);
    });
    engine::AudioClipPtr launcher = Render("RocketLauncher", 0.55f, [](float t) {
        return 0.55f * Noise(t) * Decay(t, 5) + 0.25f * Tone(t, 180 - 120 * t) * Decay(t, 6);
    });
    engine::AudioClipPtr blast = Render("Blast", 1.1f, [](float t) {
        float rumble = Tone(t, 55 + 20 * Decay(t, 4));
        return 0.8f * (0.7f * Noise(t) + 0.5f * rumble) * Decay(t, 3.2f);
    });
    // Whole periods of both tones so the loop has no seam.
    engine::AudioClipPtr laser = Render("LaserHum", 1.0f, [](float t) {
        // The tones are all whole numbers of hertz, so a clip of exactly 1 s ends where it began.
        // A fractional pitch or another length would need checking.
        return 0.22f * (Tone(t, 110) + 0.5f * Tone(t, 220) + 0.25f * Tone(t, 330) +
                        0.15f * Tone(t, 7) * Tone(t, 440));
    });
    // Two whole half-second sirens so the loop has no seam.
    engine::AudioClipPtr cameraAlarm = Render("CameraAlarm", 1.0f, [](float t) {
        // Each quarter second holds whole cycles, 220 at 880 Hz and 165 at 660 Hz, so the wave is
        // at zero at each switch and does not click.
        return 0.35f * Tone(t, std::fmod(t, 0.5f) < 0.25f ? 880 : 660);
    });
    engine::AudioClipPtr creatureDeath = Render("CreatureDeath", 0.8f, [](float t) {
        return 0.5f * (Tone(t, 220 - 160 * t) + 0.4f * Noise(t)) * Decay(t, 4);
    });
};

const Clips& TheClips() {
    static const Clips clips;
    return clips;
}

}  // namespace

// A new catalogue sound needs both a field in Clips and an assignment here.
void FillClipCatalogue(game::AudioClipsSource& c) {
    const Clips& clips = TheClips();
    c.MainMenuClip = clips.menuMusic;
    c.LevelSelectionClip = clips.selectionMusic;
    c.GamePlayClip = clips.gameplayMusic;
    c.PlayButtonClick = clips.playClick;
    c.CloseButtonClip = clips.closeClick;
    c.GenericButtonClip = clips.click;
    c.LevelFailedClip = clips.failed;
    c.LevelSuccessClip = clips.success;
    c.AchievementUnlockedClip = clips.achievement;
    c.JumpScars = clips.jumpScare;
    c.typewritterEfect = clips.typewriter;
    c.grab = clips.grab;
    c.Door = clips.door;
    c.LockedLock = clips.locked;
    c.PlayerDead = clips.playerDead;
    c.PowerButton = clips.power;
    c.Wailer = clips.wailer;
    c.RoccketLauncher = clips.launcher;
    c.Blast = clips.blast;
    c.Lazer = clips.laser;
}

engine::AudioClipPtr CameraAlarmClip() {
    return TheClips().cameraAlarm;
}

engine::AudioClipPtr CreatureDeathClip() {
    return TheClips().creatureDeath;
}

}  // namespace content
