#pragma once

#include <string>
#include <string_view>

#include "platform/core/call_table.h"
#include "platform/core/handle.h"
#include "platform/core/scheduler.h"
#include "platform/core/sequence.h"

namespace engine {

class Collider;
class GameObject;
struct Collision;

// A behaviour attached to a scene object. The engine owns it and calls its hooks; game code
// keeps Ref<T> to it, never a pointer beyond the current call.
class Component : public EngineObject {
  public:
    GameObject& Owner() const { return *owner_; }
    // The class name shown in dumps and log lines ("GamePlayHandler").
    const std::string& TypeName() const;

    // Components come from size-class pools, so that the frame pass walks memory in order.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);

    bool Enabled() const { return enabled_; }
    // Enabling or disabling calls OnEnable / OnDisable when the object is active.
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return activeAndEnabled_; }
    // Its destruction has been asked for (it may still be alive until the frame ends): what it
    // started must not run any more.
    bool Ending() const { return ending_; }

    // Operations callable by name; none by default.
    virtual const CallTable* Calls() const { return nullptr; }
    // Runs the named operation now; logs an error and returns false when there is none.
    bool CallByName(std::string_view operation);

    // Runs `sequence` up to its first wait; it then resumes from the frame loop.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    // Ends every sequence this component started.
    void StopAllSequences();

    // Calls the named operation after `delay` seconds of game time.
    void Invoke(std::string_view operation, float delay);
    // Calls it after `delay`, then every `period` seconds of game time, until cancelled.
    void InvokeRepeating(std::string_view operation, float delay, float period);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;

  protected:
    Component() = default;

    // Called once, when the component first sits on an object that is active in the
    // hierarchy (at once when added to an active object). Every sibling added before exists.
    virtual void OnCreate() {}
    // Called each time the component becomes enabled on an active object.
    virtual void OnEnable() {}
    // Called each time it stops being enabled on an active object, and before destruction.
    virtual void OnDisable() {}
    // Called once, before its first frame, at the start of the first frame in which it is
    // enabled and active. Every component created before that frame has had OnCreate.
    virtual void OnStart() {}
    // Called every frame while enabled and active, after physics and input.
    virtual void OnFrame() {}
    // Called every physics step (0.02 s of game time) while enabled and active.
    virtual void OnPhysicsStep() {}
    // Contact hooks, called after a physics step. May destroy either side; re-check refs.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollision(const Collision& /*collision*/) {}
    // Called once when the component or its object is destroyed (also by a scene unload),
    // if OnCreate ran.
    virtual void OnDestroy() {}

  private:
    friend class Engine;
    friend class GameObject;
    friend class Scheduler;
    friend class ContactDispatch;

    // The flags first: they share the cache line of the object's header, which the frame
    // pass reads anyway.
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool activeAndEnabled_ = false;
    bool destroyQueued_ = false;
    bool mayHaveJobs_ = false;  // false: no sequence or delayed call to cancel
    bool ending_ = false;       // destroy asked: its jobs, tweens and completions have ended
    GameObject* owner_ = nullptr;
};

}  // namespace engine
