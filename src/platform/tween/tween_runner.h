#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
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
    // The same with a setter known at compile time, `Set{}(T&, float)`: the tweens that share it
    // advance in a pass made for it, which calls it inline (Tween::Float with typed accessors).
    template <class T, class Set>
    TweenHandle FloatWithSetter(Component& owner, Ref<EngineObject> target, FloatGetter get,
                                float end, float duration) {
        return AddFloat(owner, target, get, &AdvanceWithSetter<T, Set>, nullptr, end, duration);
    }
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
        kGone = 64,     // ended or dropped in this pass; the pass packs it out at its end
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
    struct Accessor;
    // Advances the tweens of one setter with that setter built into the pass.
    using AccessorPass = void (*)(TweenRunner& runner, Accessor& accessor, float gameDelta,
                                  float realDelta, uint32_t frame);
    // The float tweens of one setter: `set` for those created with a setter pointer, else null.
    struct Accessor {
        AccessorPass pass = nullptr;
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
    // What the uncommon path leaves to its lane: keep the tween without writing, write the value
    // at `progress` and keep it, write the end value of the run and remove it (it ended), or
    // remove it (cancelled or lost its owner or target; its slot is free).
    enum class Outcome { Keep, Write, Finish, Drop };

    static bool IsRunner(const TweenRunner* runner);

    Timing MakeTiming(float duration, Lane lane, size_t index, uint32_t& serial);
    TweenHandle AddFloat(Component& owner, Ref<EngineObject> target, FloatGetter get,
                         AccessorPass pass, FloatSetter set, float end, float duration);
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
    // The value at eased progress `p` of the current run (floats and vectors; rotations below).
    template <class Record>
    static auto ValueAt(const Record& r, float p) {
        return r.from + (r.to - r.from) * p;
    }
    static Quaternion ValueAt(const RotationTween& r, float p);
    // Everything but the middle of a run: cancelled, target or owner gone, not yet due, a
    // delay, an end.
    [[gnu::noinline]] Outcome AdvanceUncommon(Timing& timing, EngineObject* target,
                                              const Ref<Component>& owner, float delta,
                                              uint32_t frame, float& progress);
    // Advances one lane; `write(record, target, value)` sets the property, and is inlined into
    // the pass, so each kind of property and each known setter gets a pass of its own.
    template <class Record, class Write>
    void AdvanceLane(std::vector<Record>& lane, float gameDelta, float realDelta, uint32_t frame,
                     Write write);
    template <class T, class Set>
    static void AdvanceWithSetter(TweenRunner& runner, Accessor& accessor, float gameDelta,
                                  float realDelta, uint32_t frame) {
        runner.AdvanceLane(accessor.tweens, gameDelta, realDelta, frame,
                           [](const FloatTween&, EngineObject& target, float value) {
                               Set{}(static_cast<T&>(target), value);
                           });
    }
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
    size_t reserved_ = 0;  // room that a new accessor makes at once
    std::vector<FieldTween> fields_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Ended> ended_;
    uint64_t created_ = 0;
    size_t playing_ = 0;
};

template <class Record, class Write>
void TweenRunner::AdvanceLane(std::vector<Record>& lane, float gameDelta, float realDelta,
                              uint32_t frame, Write write) {
    static_assert(kRealTime == 1);
    const float deltas[2] = {gameDelta, realDelta};
    // No completion runs in the pass and no record moves during it: those that go are marked,
    // and packed out in order at the end. A game's setter that misbehaves may start tweens and
    // so move the lane (the engine's own setters start none); the walk follows it, so that no
    // tween is lost.
    size_t count = lane.size();
    size_t firstGone = count;
    Record* records = lane.data();
    auto follow = [&](Record*& r) {
        if constexpr (std::is_same_v<Record, FloatTween>) {
            if (lane.data() != records) [[unlikely]] {
                // The old block is freed, but the place in it still says where to go on.
                auto at = r - records;
                records = lane.data();
                r = records + at;
            }
        }
    };
    for (Record* r = records; r != records + count; ++r) {
        // The common case, kept small and, but for a game's setter, free of calls and of
        // stores other than the tween's own, so that what every tween reads stays in
        // registers: a live tween in the middle of a run, or turning round into the next run of
        // an endless loop.
        for (; r != records + count; ++r) {
            auto* target = r->target.Get();
            Timing& t = r->timing;
            float elapsed = t.elapsed + deltas[t.flags & kRealTime];
            bool live = (target != nullptr) & !r->owner.IsEmpty() & !(t.flags & kUncommon);
            if (!(live & (elapsed < t.duration))) [[unlikely]] {
                if (!live || !(t.flags & kEndless) || elapsed >= 2 * t.duration) break;
                elapsed -= t.duration;
                if (t.flags & kYoyo) t.backward = 1 - t.backward;
            }
            t.elapsed = elapsed;
            // Rounding may put u a hair past 1, where some curves are not defined.
            float u = std::min(elapsed * t.inverseDuration, 1.0f);
            write(*r, *target, ValueAt(*r, detail::EaseWithin(t.ease, std::fabs(t.backward - u))));
            follow(r);
        }
        if (r == records + count) break;
        auto* target = r->target.Get();
        Timing& t = r->timing;
        float progress = 0;
        Outcome outcome =
            AdvanceUncommon(t, target, r->owner, deltas[t.flags & kRealTime], frame, progress);
        if (outcome == Outcome::Write) write(*r, *target, ValueAt(*r, progress));
        if (outcome == Outcome::Finish) write(*r, *target, t.backward != 0 ? r->from : r->to);
        follow(r);
        if (outcome == Outcome::Finish || outcome == Outcome::Drop) {
            r->timing.flags |= kGone;
            firstGone = std::min(firstGone, static_cast<size_t>(r - records));
        }
    }
    if (firstGone == count) return;
    // The survivors close up in order, with the tweens created during the pass after them.
    size_t packed = firstGone;
    for (size_t read = firstGone + 1; read < lane.size(); ++read) {
        if (lane[read].timing.flags & kGone) continue;
        lane[packed] = std::move(lane[read]);
        slots_[lane[packed].timing.slot].index = static_cast<uint32_t>(packed);
        ++packed;
    }
    lane.erase(lane.begin() + static_cast<std::ptrdiff_t>(packed), lane.end());
}

}  // namespace engine
