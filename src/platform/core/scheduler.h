#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace engine {

class Clock;
class Component;
class GameObject;

// Identifies one started sequence; 0 is none.
struct SequenceId {
    uint32_t job = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return job != 0; }
};

// Timer queues for sequences, delayed calls by name and delayed destruction. A waiting entry
// costs nothing per frame beyond its place in a queue. Due entries run in the order their
// waits began; anything scheduled while they run waits at least until the next frame.
class Scheduler {
  public:
    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the sequence up to its first wait. Returns an empty id if it ended already.
    SequenceId Start(Component& owner, Sequence sequence);
    void Stop(SequenceId id);
    void StopAll(Component& owner);

    // Calls `operation` of `owner` by name after `delay` game seconds; with a `period` > 0 it
    // repeats every `period` game seconds after that.
    void CallLater(Component& owner, std::string operation, float delay, float period);
    // Cancels the owner's pending calls of `operation`, or all of them when it is empty.
    void CancelCalls(Component& owner, std::string_view operation);
    bool HasCall(const Component& owner, std::string_view operation) const;

    void DestroyLater(GameObject& object, float delay);

    // Engine only: resumes everything whose wait is over.
    void RunDue();
    // Engine only: ends every sequence and forgets every pending entry.
    void Clear();

    // Sequences call these from their awaiters.
    void WaitFrames(uint32_t job);
    void WaitGame(uint32_t job, float seconds);
    void WaitReal(uint32_t job, float seconds);

    size_t PendingCount() const { return liveJobs_; }

  private:
    enum class JobKind : uint8_t { Free, Sequence, Call, Destroy };
    struct Job {
        JobKind kind = JobKind::Free;
        uint32_t generation = 1;
        bool running = false;
        bool cancelled = false;
        float period = 0;
        Ref<Component> owner;
        Ref<GameObject> target;
        Sequence::Handle coroutine;
        std::string operation;
    };
    struct Entry {
        double due;
        uint64_t order;
        uint32_t job;
        uint32_t generation;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };

    uint32_t NewJob(JobKind kind);
    void FreeJob(uint32_t index);
    void Schedule(std::vector<Entry>& queue, uint32_t job, double now, float seconds);
    void PushFrame(uint32_t job);
    void Resume(uint32_t job);
    void RunEntry(const Entry& entry);
    void Collect(std::vector<Entry>& heap, double now);

    const Clock& clock_;
    std::vector<Job> jobs_;
    std::vector<uint32_t> freeJobs_;
    std::vector<Entry> gameQueue_;
    std::vector<Entry> realQueue_;
    std::vector<Entry> nextFrame_;
    std::vector<Entry> due_;
    uint64_t nextOrder_ = 1;
    size_t liveJobs_ = 0;
};

}  // namespace engine
