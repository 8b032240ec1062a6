#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/service.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween_handle.h"

namespace engine {

// Reads and writes one float property of an object, for tweens of properties this module
// does not know (an image's fill amount, a render opacity). Plain function pointers: nothing
// to allocate.
using FloatGetter = float (*)(EngineObject&);
using FloatSetter = void (*)(EngineObject&, float);

// One value that a float tween writes in a frame. The frame gathers the writes of all tweens
// that share a setter and hands them over in one call, in which a setter known at compile time
// is inlined instead of being called through a pointer once per tween.
struct FloatWrite {
    EngineObject* target;
    float value;
};
// Makes `count` writes in order; `set` is the setter of tweens created with one, else null.
using FloatWriteAll = void (*)(FloatSetter set, const FloatWrite* writes, size_t count);

// Every live tween of one engine, advanced once per frame after sequences and delayed calls
// (game-time tweens by the game delta, real-time ones by the real delta). Reach it with
// engine.System<TweenRunner>(); game code uses the Tween:: functions instead.
//
// Tweens live in flat arrays, one per kind of property, in creation order, so on one property
// the tween created later writes last and wins. A tween takes its start value when created
// and first advances in the frame after the one that created it (also when a completion
// created it: a chain's next step moves from the next frame on). Each tween has an owner, the
// component that started it: a tween whose owner or target is destroyed is dropped at its next
// advance without a word, and its completion never runs.
class TweenRunner final : public FrameSystem {
  public:
    explicit TweenRunner(Engine& engine);
    ~TweenRunner() override;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Each tween runs from the target's current value to `end` over `duration` seconds of game
    // time with the default easing, once, until configured otherwise through the handle.
    // An owner or target that is already destroyed gives an empty handle and no tween.
    TweenHandle Scale(Component& owner, GameObject& target, Vector3 end, float duration);
    TweenHandle Move(Component& owner, GameObject& target, Vector3 end, float duration);
    TweenHandle MoveLocal(Component& owner, GameObject& target, Vector3 end, float duration);
    // Turns to the Euler angles (degrees) the shortest way; to the current rotation it stays.
    TweenHandle Rotate(Component& owner, GameObject& target, Vector3 eulerDegrees, float duration);
    TweenHandle RotateLocal(Component& owner, GameObject& target, Vector3 eulerDegrees,
                            float duration);
    // Any float of `target` through `get` (read once, now) and `set` (every advance). `set`
    // only writes the value: it must not start or cancel tweens.
    TweenHandle Float(Component& owner, Ref<EngineObject> target, FloatGetter get, FloatSetter set,
                      float end, float duration);
    // The same with the writes made by `writeAll`, which passes them to a setter that it knows
    // (Tween::Float with typed accessors makes one per setter); its `set` argument is null.
    TweenHandle FloatWithWriter(Component& owner, Ref<EngineObject> target, FloatGetter get,
                                FloatWriteAll writeAll, float end, float duration);
    // A float field of `target` written directly, `offset` bytes from the target's
    // EngineObject part (Tween::Float with a member pointer works it out).
    TweenHandle FloatField(Component& owner, Ref<EngineObject> target, std::ptrdiff_t offset,
                           float end, float duration);

    // Cancels every tween whose target is `target`; their completions do not run, also those
    // of tweens that ended in this frame and whose completions are still to come.
    int CancelAll(const EngineObject& target);
    // Tweens still playing (not ended, cancelled or found without a target or owner).
    size_t LiveCount() const { return playing_; }
    // Makes room for `count` tweens of each kind, so that creating them allocates nothing.
    void Reserve(size_t count);

    // The frame's tween step: advances every due tween by its clock's delta, then runs the
    // completions of those that ended, in the order the tweens were created (whatever their
    // kinds), each only if its tween's owner and target still live and it was not cancelled.
    void AdvanceTweens(float gameDelta, float realDelta) override;

  private:
    friend class TweenHandle;

    enum Flags : uint8_t {
        kRealTime = 1,
        kYoyo = 2,
        kCancelled = 4,
        kPending = 8,   // not yet advanced; due from its slot's `readyFrame` on
        kDelayed = 16,  // waiting out its delay (a negative `elapsed`)
        kEndless = 32,  // loops until cancelled
        // Sends the tween down the uncommon path whatever its time.
        kUncommon = kCancelled | kPending | kDelayed,
    };
    static void SetFlag(uint8_t& flags, uint8_t flag, bool on) {
        flags = on ? uint8_t(flags | flag) : uint8_t(flags & ~flag);
    }
    struct Timing {
        float elapsed = 0;  // in the current run; negative while a delay lasts
        float duration = 0;
        float inverseDuration = 0;  // 0 for a zero duration
        // 1 while the run goes from the end value back to the start, else 0: the curve's time
        // fraction is |backward - elapsed / duration|, with no branch to mispredict when
        // neighbouring tweens turn round at unrelated moments.
        float backward = 0;
        uint32_t slot = 0;
        Ease ease = kDefaultEase;
        uint8_t flags = 0;
    };
    // Every record starts with the handles that the frame checks before writing anything.
    struct VectorTween {
        Ref<GameObject> target;
        Ref<Component> owner;
        Timing timing;
        Vector3 from, to;
    };
    struct RotationTween {
        Ref<GameObject> target;
        Ref<Component> owner;
        Timing timing;
        Quaternion from, to;
        Vector3 axis;  // of the shortest turn from `from` to `to`
        float radians = 0;
    };
    struct FloatTween {
        Ref<EngineObject> target;
        Ref<Component> owner;
        Timing timing;
        float from = 0, to = 0;
    };
    // The float tweens of one setter, written together after each pass over them.
    struct Accessor {
        FloatWriteAll writeAll = nullptr;
        FloatSetter set = nullptr;
        std::vector<FloatTween> tweens;
    };
    struct FieldTween {
        Ref<EngineObject> target;
        Ref<Component> owner;
        Timing timing;
        int32_t offset = 0;  // of the field from the target's EngineObject part
        float from = 0, to = 0;
    };
    enum class Lane : uint8_t {
        Scale,
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        Float,
        Field
    };
    struct Slot {
        uint32_t serial = 0;  // 0 while free
        Lane lane = Lane::Scale;
        // Ended in this frame, its completion still to come; no longer in its lane.
        bool ended = false;
        uint16_t accessor = 0;  // of a Float tween, in `accessors_`
        uint32_t index = 0;     // in its lane's array
        // Read only at the edges of a run, so kept out of the arrays walked every frame.
        uint32_t readyFrame = 0;  // first frame that advances it
        int32_t runsLeft = 1;     // this one included; negative: endless
        uint64_t order = 0;       // of creation, in this runner
        std::function<void()> onComplete;
    };
    // A tween that ended in this frame, waiting for its completion.
    struct Ended {
        uint64_t order = 0;
        uint32_t slot = 0;
        uint32_t serial = 0;
        Ref<EngineObject> target;
        Ref<Component> owner;
    };
    enum class Step { Wait, Apply, Finish };
    enum class Outcome { Keep, Drop, Finish };

    static bool IsRunner(const TweenRunner* runner);

    Timing MakeTiming(float duration, Lane lane, size_t index, uint32_t& serial);
    TweenHandle AddFloat(Component& owner, Ref<EngineObject> target, FloatGetter get,
                         FloatWriteAll writeAll, FloatSetter set, float end, float duration);
    TweenHandle AddVector(Lane lane, Component& owner, GameObject& target, Vector3 from, Vector3 to,
                          float duration);
    TweenHandle AddRotation(Lane lane, Component& owner, GameObject& target, Quaternion from,
                            Vector3 eulerDegrees, float duration);
    uint32_t NewSlot(Lane lane, uint32_t index);
    void FreeSlot(uint32_t slot);
    // The tween of a handle, or nullptr once it has ended.
    Timing* Find(uint32_t slot, uint32_t serial);
    bool Alive(const Slot& slot) const;
    void Cancel(uint32_t slot, uint32_t serial);

    // Out of the per-frame path: a delay still running, or the end of one or more runs.
    static Step EndRuns(Timing& timing, int32_t& runsLeft, float& progress);
    bool HasBegun(uint32_t slot) const;
    // Writes the value at eased progress `p` of the current run (a float tween's goes to
    // `writes_`).
    template <Lane L, class Record, class Target>
    void ApplyProgress(const Record& r, Target& target, float p);
    // Writes the exact value at one end of the run, not an eased approximation of it.
    template <Lane L, class Record, class Target>
    void ApplyEnd(const Record& r, Target& target, bool atStart);
    // Everything but the middle of a run: cancelled, target or owner gone, not yet due, a
    // delay, an end.
    template <Lane L, class Record, class Target>
    [[gnu::noinline]] Outcome AdvanceUncommon(Record& record, Target* target, bool ownerAlive,
                                              float delta, uint32_t frame);
    template <Lane L, class Record>
    void AdvanceLane(std::vector<Record>& lane, float gameDelta, float realDelta, uint32_t frame);
    // Runs the completions of the tweens that ended in this frame's pass.
    void RunCompletions();
    template <Lane L, class Record>
    int CancelIn(std::vector<Record>& lane, const EngineObject& target, uint16_t accessor = 0);

    Engine& engine_;
    std::vector<VectorTween> scales_;
    std::vector<VectorTween> positions_;
    std::vector<VectorTween> localPositions_;
    std::vector<RotationTween> rotations_;
    std::vector<RotationTween> localRotations_;
    std::vector<Accessor> accessors_;
    std::vector<FloatWrite> writes_;  // of the accessor being advanced
    size_t reserved_ = 0;             // room that a new accessor makes at once
    std::vector<FieldTween> fields_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Ended> ended_;
    uint64_t created_ = 0;
    size_t playing_ = 0;
};

}  // namespace engine
