/*
 * Plays a keyframed clip on the owner's local transform and on float callbacks. Play notes the
 * game time it starts at, and in each frame the time elapsed since then picks the pose, so a slow
 * frame skips ahead instead of lagging. Sample does the writing and touches only tracks that have
 * keys; Stop leaves the last pose in place.
 */
#include "platform/animation/legacy_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace engine {

namespace {

// Keys must be in ascending time. Times outside them hold the end values, which also guarantees a
// key on both sides below. With keys at 1 and 3, time 1.5 lies between them at t = 0.25.
template <class Key, class Value>
Value EvaluateKeys(const std::vector<Key>& keys, float time, Value fallback) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1.0f;
    return Lerp(a.value, b.value, t);
}

template <class Key>
float LastTime(const std::vector<Key>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

}  // namespace

Vector3 Evaluate(const std::vector<VectorKey>& keys, float time, Vector3 fallback) {
    return EvaluateKeys(keys, time, fallback);
}

float Evaluate(const std::vector<FloatKey>& keys, float time, float fallback) {
    return EvaluateKeys(keys, time, fallback);
}

float AnimationClip::Length() const {
    // A positive length wins, even over later keys; otherwise tracks ending at 0.5 and 2 give 2.
    if (length > 0) return length;
    float last =
        std::max({LastTime(localPosition), LastTime(localScale), LastTime(localEulerAngles)});
    for (const FloatTrack& track : floats) last = std::max(last, LastTime(track.keys));
    return last;
}

void LegacyAnimation::Play() {
    playing_ = true;
    startedAt_ = Owner().GetEngine().GetClock().GameTime();
    Sample(0);
}

void LegacyAnimation::Stop() {
    playing_ = false;
}

void LegacyAnimation::Sample(float time) {
    clipTime_ = time;
    GameObject& object = Owner();
    if (!clip.localPosition.empty()) object.SetLocalPosition(Evaluate(clip.localPosition, time));
    if (!clip.localScale.empty()) object.SetLocalScale(Evaluate(clip.localScale, time));
    if (!clip.localEulerAngles.empty())
        object.SetLocalEulerAngles(Evaluate(clip.localEulerAngles, time));
    for (const FloatTrack& track : clip.floats)
        if (track.apply && !track.keys.empty()) track.apply(Evaluate(track.keys, time));
}

void LegacyAnimation::OnStart() {
    hadStart_ = true;
    if (playAutomatically) Play();
}

void LegacyAnimation::OnEnable() {
    // Before the first frame OnStart plays it; this is for coming back after a deactivation.
    if (hadStart_ && playAutomatically) Play();
}

void LegacyAnimation::OnFrame() {
    if (!playing_) return;
    float length = clip.Length();
    float elapsed = static_cast<float>(Owner().GetEngine().GetClock().GameTime() - startedAt_);
    // With a length of 2, an elapsed 5 samples at 1. A loop of length 0 has no remainder to take,
    // so it ends below like a single play.
    if (clip.wrapMode == AnimationClip::WrapMode::Loop && length > 0) {
        Sample(std::fmod(elapsed, length));
        return;
    }
    if (elapsed >= length) {
        // A frame rarely lands exactly on the end, so the final pose is sampled explicitly.
        Sample(length);
        playing_ = false;
        return;
    }
    Sample(elapsed);
}

}  // namespace engine
