#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace engine {

struct VectorKey {
    float time = 0;
    Vector3 value;
};

struct FloatKey {
    float time = 0;
    float value = 0;
};

// A float the clip drives through a setter, such as an image's opacity.
struct FloatTrack {
    std::vector<FloatKey> keys;
    std::function<void(float)> apply;
};

// Keyframed local transform and float tracks. Values are linear between keys (rotation by its
// Euler degrees, so a key pair of 0 and 360 spins a full turn) and hold the first and last
// key's value outside them. Keys must be in time order.
struct AnimationClip {
    enum class WrapMode { Once, Loop };

    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    // 0: the time of the last key of any track.
    float length = 0;
    std::vector<VectorKey> localPosition;
    std::vector<VectorKey> localScale;
    std::vector<VectorKey> localEulerAngles;
    std::vector<FloatTrack> floats;

    float Length() const;
};

// Value of keys at `time`; `fallback` for an empty track.
Vector3 Evaluate(const std::vector<VectorKey>& keys, float time, Vector3 fallback = {});
float Evaluate(const std::vector<FloatKey>& keys, float time, float fallback = 0);

// Plays its one clip on its object in game time.
class LegacyAnimation final : public Component {
  public:
    AnimationClip clip;
    // Plays the clip before the first frame, and again each time the object is re-activated.
    bool playAutomatically = true;

    // Starts the clip from its beginning, showing its first pose at once; a clip started in a
    // frame advances from the next one.
    void Play();
    // Leaves the object in the pose it has now.
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds into the clip (wrapped for a loop).
    float ClipTime() const { return clipTime_; }
    // Poses the object at `time` seconds into the clip, playing or not.
    void Sample(float time);

  protected:
    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;

  private:
    double startedAt_ = 0;
    float clipTime_ = 0;
    bool playing_ = false;
    bool hadStart_ = false;
};

}  // namespace engine
