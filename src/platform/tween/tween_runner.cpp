/*
 * Creates, advances and retires the tweens of one engine. A new tween is a record at the end of
 * its lane's array plus a slot that handles reach by number and serial; the slot knows where the
 * record sits, and the record knows its slot. Once a frame the lanes are walked in turn, and
 * tweens whose last run ends are queued. Their completions run after the last lane, when the
 * frame's values are all written. Cancelling only marks a record; the next pass over its lane
 * frees the slot and closes the gap.
 */
#include "platform/tween/tween_runner.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/log.h"

namespace engine {

namespace {

// Runners alive now, so that a handle kept past its engine finds nothing instead of freed
// memory. There are one or two at a time; a scan is cheaper than anything cleverer.
std::vector<TweenRunner*>& LiveRunners() {
    // Built on first use, so it exists before the first runner registers itself.
    static std::vector<TweenRunner*> runners;
    return runners;
}

// Unique across runners, so that a handle from one engine never names a tween of another.
uint32_t NextSerial() {
    static uint32_t serial = 0;
    // Skips 0 when the counter wraps, since 0 marks a free slot and an empty handle.
    if (++serial == 0) serial = 1;
    return serial;
}

// The offset counts from the EngineObject part of the target, so callers must pass that part and
// not the address of a derived object.
float& FieldAt(EngineObject& object, std::ptrdiff_t offset) {
    return *reinterpret_cast<float*>(reinterpret_cast<char*>(&object) + offset);
}

// The axis must have length 1, or the result is no pure rotation. A quaternion stores half the
// angle: a turn of 90 degrees uses the sine and cosine of 45.
Quaternion AxisTurn(Vector3 axis, float radians) {
    float half = radians * 0.5f;
    float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

}  // namespace

TweenRunner::TweenRunner(Engine& engine) : engine_(engine) {
    LiveRunners().push_back(this);
}

TweenRunner::~TweenRunner() {
    std::erase(LiveRunners(), this);
}

// Compares addresses and never reads through the pointer, so it may be asked about a destroyed
// runner. Should a new runner sit at the same address, the serials still tell old handles apart.
bool TweenRunner::IsRunner(const TweenRunner* runner) {
    const auto& runners = LiveRunners();
    return runner && std::find(runners.begin(), runners.end(), runner) != runners.end();
}

void TweenRunner::Reserve(size_t count) {
    scales_.reserve(count);
    positions_.reserve(count);
    localPositions_.reserve(count);
    rotations_.reserve(count);
    localRotations_.reserve(count);
    for (Accessor& a : accessors_) a.tweens.reserve(count);
    // Remembered for setters first seen later: AddFloat gives their new array this much room. A
    // smaller later call does not lower it.
    reserved_ = std::max(reserved_, count);
    fields_.reserve(count);
    slots_.reserve(count);
    freeSlots_.reserve(slots_.capacity());
    ended_.reserve(slots_.capacity());
}

// Takes the most recently freed slot before growing the array. The caller must append the record
// at exactly `index` in that lane, because lookups go straight there.
uint32_t TweenRunner::NewSlot(Lane lane, uint32_t index) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        // Freeing a slot or ending its tween must not allocate inside a frame: keep room for
        // every slot.
        if (freeSlots_.capacity() < slots_.capacity()) freeSlots_.reserve(slots_.capacity());
        if (ended_.capacity() < slots_.capacity()) ended_.reserve(slots_.capacity());
    }
    Slot& s = slots_[slot];
    s.serial = NextSerial();
    s.lane = lane;
    s.ended = false;
    // A reused slot may still carry the accessor of an earlier float tween. CancelIn expects 0 for
    // the other lanes and would skip the tween otherwise.
    s.accessor = 0;
    s.index = index;
    // Slot numbers are reused and say nothing about age, so completions are sorted by this count.
    s.order = ++created_;
    ++playing_;
    return slot;
}

void TweenRunner::FreeSlot(uint32_t slot) {
    Slot& s = slots_[slot];
    // From here on old handles to this slot find nothing, even after it is given out again, since
    // the next tween gets a new serial.
    s.serial = 0;
    s.onComplete = nullptr;
    freeSlots_.push_back(slot);
}

TweenRunner::Timing TweenRunner::MakeTiming(float duration, Lane lane, size_t index,
                                            uint32_t& serial) {
    // Written as a negation so that NaN, which fails every comparison, is caught together with
    // negative values.
    if (!(duration >= 0)) {
        Log::Error("tween duration must be zero or more (got " + std::to_string(duration) +
                   "); using 0");
        duration = 0;
    }
    Timing timing;
    timing.duration = duration;
    // Avoids dividing by zero. A tween of zero duration is never in the middle of a run, so its
    // run ends at its first due advance.
    timing.inverseDuration = duration > 0 ? 1 / duration : 0;
    timing.flags = kPending;
    timing.slot = NewSlot(lane, static_cast<uint32_t>(index));
    Slot& s = slots_[timing.slot];
    // A tween created in frame 100 is first advanced in frame 101.
    s.readyFrame = static_cast<uint32_t>(engine_.GetClock().FrameCount() + 1);
    s.runsLeft = 1;
    serial = s.serial;
    return timing;
}

TweenHandle TweenRunner::AddVector(Lane lane, Component& owner, GameObject& target, Vector3 from,
                                   Vector3 to, float duration) {
    std::vector<VectorTween>& tweens = lane == Lane::Scale      ? scales_
                                       : lane == Lane::Position ? positions_
                                                                : localPositions_;
    uint32_t serial;
    // The array's size before the append is the new record's index, so nothing may be added to
    // this lane between here and the push below.
    VectorTween tween{Ref<GameObject>(target), Ref<Component>(owner),
                      MakeTiming(duration, lane, tweens.size(), serial), from, to};
    tweens.push_back(tween);
    return TweenHandle(this, tween.timing.slot, serial);
}

TweenHandle TweenRunner::Scale(Component& owner, GameObject& target, Vector3 end, float duration) {
    // The empty handle has no runner, so calls on it do nothing.
    if (!owner.IsAlive() || !target.IsAlive()) return {};
    return AddVector(Lane::Scale, owner, target, target.LocalScale(), end, duration);
}

TweenHandle TweenRunner::Move(Component& owner, GameObject& target, Vector3 end, float duration) {
    if (!owner.IsAlive() || !target.IsAlive()) return {};
    return AddVector(Lane::Position, owner, target, target.Position(), end, duration);
}

TweenHandle TweenRunner::MoveLocal(Component& owner, GameObject& target, Vector3 end,
                                   float duration) {
    if (!owner.IsAlive() || !target.IsAlive()) return {};
    return AddVector(Lane::LocalPosition, owner, target, target.LocalPosition(), end, duration);
}

TweenHandle TweenRunner::AddRotation(Lane lane, Component& owner, GameObject& target,
                                     Quaternion from, Vector3 eulerDegrees, float duration) {
    std::vector<RotationTween>& tweens = lane == Lane::Rotation ? rotations_ : localRotations_;
    uint32_t serial;
    // The up axis and 0 radians stand when start and end are the same rotation; the tween then
    // writes `from` throughout.
    RotationTween tween{Ref<GameObject>(target),
                        Ref<Component>(owner),
                        MakeTiming(duration, lane, tweens.size(), serial),
                        from,
                        Quaternion::Euler(eulerDegrees),
                        Vector3::Up(),
                        0};
    // The turn that carries `from` onto `to`, taken the short way round (w >= 0), so that a
    // back or elastic easing may swing past either end along the same axis.
    Quaternion turn = tween.to * from.Inverse();
    // A quaternion and its negative are the same rotation. A turn of 270 degrees has w =
    // cos(135°), about -0.71; negated, it is 90 degrees about the opposite axis.
    if (turn.w < 0) turn = {-turn.x, -turn.y, -turn.z, -turn.w};
    float sinHalf = std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z);
    // For almost no turn the axis would come from dividing by nearly zero, so the defaults stay.
    if (sinHalf > 1e-6f) {
        tween.axis = Vector3{turn.x, turn.y, turn.z} / sinHalf;
        // With sinHalf and w both about 0.71, atan2 gives 45 degrees, and doubling makes the full
        // turn of 90.
        tween.radians = 2 * std::atan2(sinHalf, turn.w);
    }
    tweens.push_back(tween);
    return TweenHandle(this, tween.timing.slot, serial);
}

TweenHandle TweenRunner::Rotate(Component& owner, GameObject& target, Vector3 eulerDegrees,
                                float duration) {
    if (!owner.IsAlive() || !target.IsAlive()) return {};
    return AddRotation(Lane::Rotation, owner, target, target.Rotation(), eulerDegrees, duration);
}

TweenHandle TweenRunner::RotateLocal(Component& owner, GameObject& target, Vector3 eulerDegrees,
                                     float duration) {
    if (!owner.IsAlive() || !target.IsAlive()) return {};
    return AddRotation(Lane::LocalRotation, owner, target, target.LocalRotation(), eulerDegrees,
                       duration);
}

TweenHandle TweenRunner::Float(Component& owner, Ref<EngineObject> target, FloatGetter get,
                               FloatSetter set, float end, float duration) {
    // One pass serves all setters given as pointers; it reads the setter from the accessor it is
    // handed. It captures nothing, so it converts to a plain function pointer.
    AccessorPass throughPointer = [](TweenRunner& runner, Accessor& a, float gameDelta,
                                     float realDelta, uint32_t frame) {
        runner.AdvanceLane(
            a.tweens, gameDelta, realDelta, frame,
            [set = a.set](const FloatTween&, EngineObject& o, float v) { set(o, v); });
    };
    // A null setter is passed on as a null pass, so that AddFloat reports it like a missing
    // getter.
    return AddFloat(owner, target, get, set ? throughPointer : nullptr, set, end, duration);
}

TweenHandle TweenRunner::AddFloat(Component& owner, Ref<EngineObject> target, FloatGetter get,
                                  AccessorPass pass, FloatSetter set, float end, float duration) {
    EngineObject* object = target.Get();
    if (!owner.IsAlive() || !object) return {};
    if (!get || !pass) {
        Log::Error("a float tween needs both a getter and a setter; none started");
        return {};
    }
    // Both parts of the key are needed: pointer setters share one pass and differ in `set`, while
    // typed setters have a null `set` and differ in their pass.
    auto found = std::find_if(accessors_.begin(), accessors_.end(),
                              [&](const Accessor& a) { return a.pass == pass && a.set == set; });
    if (found == accessors_.end()) {
        accessors_.push_back({pass, set, {}});
        accessors_.back().tweens.reserve(reserved_);
        found = accessors_.end() - 1;
    }
    std::vector<FloatTween>& tweens = found->tweens;
    uint32_t serial;
    FloatTween tween{target, Ref<Component>(owner),
                     MakeTiming(duration, Lane::Float, tweens.size(), serial), get(*object), end};
    // Has to follow MakeTiming, which takes the slot and resets its accessor to 0.
    slots_[tween.timing.slot].accessor = static_cast<uint16_t>(found - accessors_.begin());
    tweens.push_back(tween);
    return TweenHandle(this, tween.timing.slot, serial);
}

TweenHandle TweenRunner::FloatField(Component& owner, Ref<EngineObject> target,
                                    std::ptrdiff_t offset, float end, float duration) {
    EngineObject* object = target.Get();
    if (!owner.IsAlive() || !object) return {};
    uint32_t serial;
    // The start value is read through the same offset that later advances write to.
    FieldTween tween{target,
                     Ref<Component>(owner),
                     MakeTiming(duration, Lane::Field, fields_.size(), serial),
                     static_cast<int32_t>(offset),
                     FieldAt(*object, offset),
                     end};
    fields_.push_back(tween);
    return TweenHandle(this, tween.timing.slot, serial);
}

// The result points into a lane's array, so use it at once: a tween added to that lane or the end
// of a pass may move the record.
TweenRunner::Timing* TweenRunner::Find(uint32_t slot, uint32_t serial) {
    // Free slots have serial 0 too, so without this test an empty handle could match one.
    if (slot >= slots_.size() || serial == 0) return nullptr;
    const Slot& s = slots_[slot];
    // An ended tween must stop here, since its record leaves the lane before its slot is freed and
    // the index may then name another tween.
    if (s.serial != serial || s.ended) return nullptr;
    Timing* timing = nullptr;
    switch (s.lane) {
        case Lane::Scale:
            timing = &scales_[s.index].timing;
            break;
        case Lane::Position:
            timing = &positions_[s.index].timing;
            break;
        case Lane::LocalPosition:
            timing = &localPositions_[s.index].timing;
            break;
        case Lane::Rotation:
            timing = &rotations_[s.index].timing;
            break;
        case Lane::LocalRotation:
            timing = &localRotations_[s.index].timing;
            break;
        case Lane::Float:
            timing = &accessors_[s.accessor].tweens[s.index].timing;
            break;
        case Lane::Field:
            timing = &fields_[s.index].timing;
            break;
    }
    return timing->flags & kCancelled ? nullptr : timing;
}

// Reads the record at the slot's index, so the slot must belong to a tween still in its lane;
// IsPlaying makes sure with Find first.
bool TweenRunner::Alive(const Slot& s) const {
    auto alive = [](const auto& r) { return !r.target.IsEmpty() && !r.owner.IsEmpty(); };
    switch (s.lane) {
        case Lane::Scale:
            return alive(scales_[s.index]);
        case Lane::Position:
            return alive(positions_[s.index]);
        case Lane::LocalPosition:
            return alive(localPositions_[s.index]);
        case Lane::Rotation:
            return alive(rotations_[s.index]);
        case Lane::LocalRotation:
            return alive(localRotations_[s.index]);
        case Lane::Float:
            return alive(accessors_[s.accessor].tweens[s.index]);
        case Lane::Field:
            return alive(fields_[s.index]);
    }
    return false;
}

void TweenRunner::Cancel(uint32_t slot, uint32_t serial) {
    if (slot >= slots_.size() || serial == 0 || slots_[slot].serial != serial) return;
    // Ended in this frame: only its completion is left to cancel.
    if (slots_[slot].ended) {
        slots_[slot].onComplete = nullptr;
        return;
    }
    Timing* timing = Find(slot, serial);
    if (!timing) return;
    // The record goes at the next pass over its lane; the completion goes now.
    timing->flags |= kCancelled;
    slots_[slot].onComplete = nullptr;
    // The count falls once per tween: here, in CancelIn, or in AdvanceUncommon when it ends or
    // loses its owner or target.
    --playing_;
}

template <TweenRunner::Lane L, class Record>
int TweenRunner::CancelIn(std::vector<Record>& lane, const EngineObject& target,
                          uint16_t accessor) {
    int cancelled = 0;
    for (size_t i = 0; i < lane.size(); ++i) {
        Record& r = lane[i];
        // Records that went earlier in a pass still under way sit in the lane until its end,
        // their slots free or reused; only the record its slot points at is the tween.
        const Slot& s = slots_[r.timing.slot];
        // For example, a removed record at place 2 whose slot now serves a record at place 9 fails
        // the index test, so the newer tween is not cancelled through the old record.
        if (s.serial == 0 || s.ended || s.lane != L || s.accessor != accessor || s.index != i)
            continue;
        if (r.timing.flags & kCancelled || r.target.Get() != &target) continue;
        r.timing.flags |= kCancelled;
        slots_[r.timing.slot].onComplete = nullptr;
        --playing_;
        ++cancelled;
    }
    return cancelled;
}

// Tweens that already ended in this frame lose their completions but are not counted in the
// result. The serial test passes over queue entries whose slot was freed, and perhaps reused, by
// an earlier completion.
int TweenRunner::CancelAll(const EngineObject& target) {
    for (const Ended& e : ended_)
        if (slots_[e.slot].serial == e.serial && e.target.Get() == &target)
            slots_[e.slot].onComplete = nullptr;
    int cancelled = 0;
    for (size_t i = 0; i < accessors_.size(); ++i)
        cancelled += CancelIn<Lane::Float>(accessors_[i].tweens, target, uint16_t(i));
    return cancelled + CancelIn<Lane::Scale>(scales_, target) +
           CancelIn<Lane::Position>(positions_, target) +
           CancelIn<Lane::LocalPosition>(localPositions_, target) +
           CancelIn<Lane::Rotation>(rotations_, target) +
           CancelIn<Lane::LocalRotation>(localRotations_, target) +
           CancelIn<Lane::Field>(fields_, target);
}

bool TweenRunner::HasBegun(uint32_t slot) const {
    auto frame = static_cast<uint32_t>(engine_.GetClock().FrameCount());
    // The signed difference survives the wrap of the 32-bit frame number: frame 2 minus ready
    // frame 4294967295 gives 3, so the tween has begun.
    return static_cast<int32_t>(frame - slots_[slot].readyFrame) >= 0;
}

// Gets tweens whose time is below 0 or has reached the duration. It leaves `progress` unset unless
// it returns Apply.
TweenRunner::Step TweenRunner::EndRuns(Timing& t, int32_t& runsLeft, float& progress) {
    if (t.elapsed < 0) return Step::Wait;  // still in its delay
    // One or more runs ended in this frame; the time past the end carries into the next run so
    // that endless loops keep their period.
    int64_t runsEnded = 1;
    if (t.elapsed >= 2 * t.duration && t.duration > 0)  // a frame longer than a run
        runsEnded = static_cast<int64_t>(std::floor(double(t.elapsed) / t.duration));
    if (runsLeft >= 0 && runsEnded >= runsLeft) {
        // Sets the direction of the very last run, which decides the end value AdvanceLane writes.
        // With 2 runs left and both over in this frame, one turn remains, so a tween that was
        // going forward ends on its start value.
        if ((t.flags & kYoyo) && (runsLeft - 1) % 2 != 0) t.backward = 1 - t.backward;
        return Step::Finish;
    }
    // Fewer runs ended than were left, so at least 1 remains.
    if (runsLeft >= 0) runsLeft -= static_cast<int32_t>(runsEnded);
    // Two turns cancel out, so only an odd number changes direction.
    if ((t.flags & kYoyo) && runsEnded % 2 != 0) t.backward = 1 - t.backward;
    // An endless tween of zero duration ends one run per frame and stays at time 0. Back and
    // forth, it therefore jumps between its two ends.
    if (t.duration <= 0)
        t.elapsed = 0;
    else if (runsEnded == 1)
        t.elapsed -= t.duration;
    else
        t.elapsed = std::fmod(t.elapsed, t.duration);
    float u = t.elapsed * t.inverseDuration;
    progress = EaseValue(t.ease, std::fabs(t.backward - u));
    return Step::Apply;
}

Quaternion TweenRunner::ValueAt(const RotationTween& r, float p) {
    // The turn goes on the left because it was worked out as `to` times the inverse of `from`. A
    // `p` outside 0 to 1 swings past an end on the same axis.
    return AxisTurn(r.axis, r.radians * p) * r.from;
}

TweenRunner::Outcome TweenRunner::AdvanceUncommon(Timing& t, EngineObject* target,
                                                  const Ref<Component>& owner, float delta,
                                                  uint32_t frame, float& progress) {
    // Comes before the pending test, so a tween cancelled or orphaned before its first frame is
    // dropped as well.
    if (t.flags & kCancelled || !target || owner.IsEmpty()) {
        // A cancelled tween was already taken off the count when it was marked.
        if (!(t.flags & kCancelled)) --playing_;
        FreeSlot(t.slot);
        return Outcome::Drop;
    }
    if (t.flags & kPending) {
        // Nothing is added to the time while waiting, so the creating frame's delta is not
        // counted.
        if (static_cast<int32_t>(frame - slots_[t.slot].readyFrame) < 0) return Outcome::Keep;
        t.flags &= static_cast<uint8_t>(~kPending);
    }
    // AdvanceLane worked out its sum in a local variable and did not store it before coming here,
    // so the delta is added only once.
    t.elapsed += delta;
    if (t.elapsed >= 0) t.flags &= static_cast<uint8_t>(~kDelayed);
    Step step = Step::Apply;
    // Covers a first advance and a delay that runs out inside the frame: -0.125 plus a delta of
    // 0.25 starts the run at 0.125.
    if (t.elapsed >= 0 && t.elapsed < t.duration) {
        float u = t.elapsed * t.inverseDuration;
        progress = EaseValue(t.ease, std::fabs(t.backward - u));
    } else {
        step = EndRuns(t, slots_[t.slot].runsLeft, progress);
    }
    if (step == Step::Wait) return Outcome::Keep;
    if (step == Step::Apply) return Outcome::Write;
    Slot& s = slots_[t.slot];
    // The slot is kept, not freed, because it holds the completion and its serial lets Cancel
    // still find it.
    s.ended = true;
    // The owner and target are copied because the record is gone from its lane by the time
    // completions run.
    ended_.push_back({s.order, t.slot, s.serial, Ref<EngineObject>(target), owner});
    --playing_;
    return Outcome::Finish;
}

void TweenRunner::RunCompletions() {
    // Each lane ended its tweens in creation order; the frame's completions follow creation
    // order across lanes, so that a chain that spans kinds of tween runs in the order it was
    // built. Tweens started by a completion are not due before the next frame, so none joins.
    std::sort(ended_.begin(), ended_.end(),
              [](const Ended& a, const Ended& b) { return a.order < b.order; });
    // Goes by index because a completion may start tweens, and NewSlot may then move `ended_` to a
    // larger block.
    for (size_t i = 0; i < ended_.size(); ++i) {
        const Ended& e = ended_[i];
        Slot& s = slots_[e.slot];
        if (s.serial != e.serial) continue;
        std::function<void()> done;
        // An earlier completion may have destroyed this one's owner or target, or cancelled it;
        // an owner whose destroy is asked but not yet done has ended what it started too.
        const Component* owner = e.owner.Get();
        if (!e.target.IsEmpty() && owner && !owner->Ending()) done = std::move(s.onComplete);
        // The callback was moved out first, because this clears the slot's copy. It runs last,
        // since tweens it starts may reuse the slot or move the arrays that `e` and `s` refer to.
        FreeSlot(e.slot);
        if (done) done();
    }
    ended_.clear();
}

void TweenRunner::AdvanceTweens(float gameDelta, float realDelta) {
    // Cut to 32 bits to match `readyFrame`, and read once so that all lanes judge by the same
    // frame.
    auto frame = static_cast<uint32_t>(engine_.GetClock().FrameCount());
    AdvanceLane(scales_, gameDelta, realDelta, frame,
                [](const VectorTween&, GameObject& o, Vector3 v) { o.SetLocalScale(v); });
    AdvanceLane(positions_, gameDelta, realDelta, frame,
                [](const VectorTween&, GameObject& o, Vector3 v) { o.SetPosition(v); });
    // Local positions follow world positions, so when both are tweened on one object the local one
    // wins, whichever was created later. The same holds for the two rotation lanes.
    AdvanceLane(localPositions_, gameDelta, realDelta, frame,
                [](const VectorTween&, GameObject& o, Vector3 v) { o.SetLocalPosition(v); });
    AdvanceLane(rotations_, gameDelta, realDelta, frame,
                [](const RotationTween&, GameObject& o, Quaternion q) { o.SetRotation(q); });
    AdvanceLane(localRotations_, gameDelta, realDelta, frame,
                [](const RotationTween&, GameObject& o, Quaternion q) { o.SetLocalRotation(q); });
    // Each accessor's pass walks its own array, so among float tweens the setter first used
    // earlier goes first.
    for (Accessor& a : accessors_) a.pass(*this, a, gameDelta, realDelta, frame);
    AdvanceLane(fields_, gameDelta, realDelta, frame,
                [](const FieldTween& r, EngineObject& o, float v) { FieldAt(o, r.offset) = v; });
    // Waits for the last lane, so a completion sees the values of every kind of tween for this
    // frame.
    if (!ended_.empty()) RunCompletions();
}

}  // namespace engine
