/*
 * Runs sequences, delayed calls and delayed destructions from one table of reusable job slots. A
 * job waits as an Entry in the game-time heap, the real-time heap or the next-frame list, and
 * RunDue gathers the entries that are due and hands them to RunEntry. Freeing a job leaves its
 * entries queued; they are recognised later because the slot's generation has moved on. A sequence
 * queues its own next entry, through the awaiters at the end, each time it waits.
 */
#include "platform/core/scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {
    // Slot 0 is never handed out, because a SequenceId with job 0 means none.
    jobs_.emplace_back();
}

Scheduler::~Scheduler() {
    Clear();
}

// May grow `jobs_`, so a Job reference taken before this call must not be used after it.
uint32_t Scheduler::NewJob(JobKind kind) {
    uint32_t index;
    if (!freeJobs_.empty()) {
        index = freeJobs_.back();
        freeJobs_.pop_back();
    } else {
        index = static_cast<uint32_t>(jobs_.size());
        jobs_.emplace_back();
    }
    Job& job = jobs_[index];
    job.kind = kind;
    job.running = job.cancelled = false;
    ++liveJobs_;
    return index;
}

void Scheduler::FreeJob(uint32_t index) {
    Job& job = jobs_[index];
    if (job.kind == JobKind::Free) return;
    Sequence::Handle coroutine = job.coroutine;
    job.kind = JobKind::Free;
    job.coroutine = {};
    job.owner.Reset();
    job.target.Reset();
    job.operation.clear();
    // Outdates every id and entry made for the old job. Zero is skipped on wrap-around.
    if (++job.generation == 0) job.generation = 1;
    freeJobs_.push_back(index);
    --liveJobs_;
    // Last: the frame's locals may hold anything, including refs that get released here.
    if (coroutine) coroutine.destroy();
}

SequenceId Scheduler::Start(Component& owner, Sequence sequence) {
    // From here the job table owns the coroutine, and FreeJob destroys it.
    Sequence::Handle coroutine = sequence.Release();
    if (!coroutine) return {};
    uint32_t index = NewJob(JobKind::Sequence);
    Job& job = jobs_[index];
    job.owner = Ref<Component>(owner);
    job.coroutine = coroutine;
    // Must be set before the first resume, as the awaiters read it to know which job to queue.
    coroutine.promise().job = index;
    owner.mayHaveJobs_ = true;
    SequenceId id{index, job.generation};
    Resume(index);
    // The sequence may have ended in Resume and its slot may already serve another job, so the
    // kind alone doesn't tell; the generation does.
    if (jobs_[index].kind == JobKind::Free || jobs_[index].generation != id.generation) return {};
    return id;
}

void Scheduler::Resume(uint32_t index) {
    Job& job = jobs_[index];
    Sequence::Handle coroutine = job.coroutine;
    job.running = true;
    coroutine.resume();
    // `jobs_` may have grown while the sequence ran: look the job up again.
    Job& after = jobs_[index];
    after.running = false;
    // The promise can still be read after a failure because the coroutine stays suspended at its
    // end until FreeJob destroys it.
    if (coroutine.promise().error) {
        std::string owner = after.owner ? after.owner->TypeName() : std::string("?");
        try {
            std::rethrow_exception(coroutine.promise().error);
        } catch (const std::exception& e) {
            Log::Error("a sequence of " + owner + " failed: " + e.what());
        } catch (...) {
            Log::Error("a sequence of " + owner + " failed");
        }
        FreeJob(index);
        return;
    }
    // A sequence stopped while running may have queued a wait before it got here; freeing the job
    // makes that entry stale.
    if (coroutine.done() || after.cancelled) FreeJob(index);
}

// An id whose sequence has ended is ignored, even if its slot has been reused.
void Scheduler::Stop(SequenceId id) {
    if (!id || id.job >= jobs_.size()) return;
    Job& job = jobs_[id.job];
    if (job.kind != JobKind::Sequence || job.generation != id.generation) return;
    // A sequence cannot be freed from inside itself; it ends when it next suspends.
    if (job.running)
        job.cancelled = true;
    else
        FreeJob(id.job);
}

// Ends the owner's sequences but leaves its delayed calls. The flag stays set while calls or a
// still running sequence remain, so later searches aren't skipped wrongly.
void Scheduler::StopAll(Component& owner) {
    if (!owner.mayHaveJobs_) return;
    bool othersLeft = false;
    for (uint32_t i = 1; i < jobs_.size(); ++i) {
        Job& job = jobs_[i];
        if (job.kind == JobKind::Free || job.owner.Get() != &owner) continue;
        if (job.kind != JobKind::Sequence)
            othersLeft = true;
        else if (job.running)
            job.cancelled = othersLeft = true;
        else
            FreeJob(i);
    }
    owner.mayHaveJobs_ = othersLeft;
}

void Scheduler::CallLater(Component& owner, std::string operation, float delay, float period) {
    uint32_t index = NewJob(JobKind::Call);
    Job& job = jobs_[index];
    job.owner = Ref<Component>(owner);
    job.operation = std::move(operation);
    job.period = period;
    owner.mayHaveJobs_ = true;
    Schedule(gameQueue_, index, clock_.GameTime(), delay);
}

// Sequences are left alone and keep the flag set, as do calls of other operations.
void Scheduler::CancelCalls(Component& owner, std::string_view operation) {
    if (!owner.mayHaveJobs_) return;
    bool othersLeft = false;
    for (uint32_t i = 1; i < jobs_.size(); ++i) {
        Job& job = jobs_[i];
        if (job.kind == JobKind::Free || job.owner.Get() != &owner) continue;
        if (job.kind == JobKind::Call && (operation.empty() || job.operation == operation))
            FreeJob(i);
        else
            othersLeft = true;
    }
    owner.mayHaveJobs_ = othersLeft;
}

bool Scheduler::HasCall(const Component& owner, std::string_view operation) const {
    if (!owner.mayHaveJobs_) return false;
    for (const Job& job : jobs_)
        if (job.kind == JobKind::Call && job.owner.Get() == &owner &&
            (operation.empty() || job.operation == operation))
            return true;
    return false;
}

void Scheduler::DestroyLater(GameObject& object, float delay) {
    uint32_t index = NewJob(JobKind::Destroy);
    // No owner is set, so StopAll and CancelCalls pass this job over.
    jobs_[index].target = Ref<GameObject>(object);
    Schedule(gameQueue_, index, clock_.GameTime(), delay);
}

void Scheduler::WaitFrames(uint32_t job) {
    PushFrame(job);
}

void Scheduler::WaitGame(uint32_t job, float seconds) {
    Schedule(gameQueue_, job, clock_.GameTime(), seconds);
}

void Scheduler::WaitReal(uint32_t job, float seconds) {
    Schedule(realQueue_, job, clock_.RealTime(), seconds);
}

void Scheduler::Schedule(std::vector<Entry>& queue, uint32_t job, double now, float seconds) {
    double due = now + static_cast<double>(seconds);
    // A wait that ends before time moves on still lasts until the next frame.
    if (!(due > now)) return PushFrame(job);
    queue.push_back({due, nextOrder_++, job, jobs_[job].generation});
    // Later puts the earliest due time at the front, and the lower order first among equals.
    std::push_heap(queue.begin(), queue.end(), Later{});
}

void Scheduler::PushFrame(uint32_t job) {
    // `due` holds the frame it was scheduled in: it runs from the frame after.
    nextFrame_.push_back(
        {static_cast<double>(clock_.FrameCount()), nextOrder_++, job, jobs_[job].generation});
}

void Scheduler::Collect(std::vector<Entry>& heap, double now) {
    // A microsecond of tolerance: ten frames of 0.1 s make one second, despite rounding.
    constexpr double kTolerance = 1e-6;
    // A wait due at 1.0 is taken at 0.9999995, since 1.0 <= 1.0000005.
    while (!heap.empty() && heap.front().due <= now + kTolerance) {
        std::pop_heap(heap.begin(), heap.end(), Later{});
        due_.push_back(heap.back());
        heap.pop_back();
    }
}

void Scheduler::RunDue() {
    due_.clear();
    double frame = static_cast<double>(clock_.FrameCount());
    size_t kept = 0;
    // Filters the list in place. An entry queued in frame 7 is kept while the count is 7 and taken
    // once it is 8.
    for (const Entry& entry : nextFrame_) {
        if (entry.due < frame)
            due_.push_back(entry);
        else
            nextFrame_[kept++] = entry;
    }
    nextFrame_.resize(kept);
    Collect(gameQueue_, clock_.GameTime());
    Collect(realQueue_, clock_.RealTime());
    if (due_.empty()) return;
    // Merges the three sources by when each wait began, not by when it was due: a two-second wait
    // with order 5 runs before a next-frame wait with order 9.
    std::sort(due_.begin(), due_.end(),
              [](const Entry& a, const Entry& b) { return a.order < b.order; });
    // Entries scheduled from here on land in the queues, not in `due_`.
    std::vector<Entry> running;
    running.swap(due_);
    for (const Entry& entry : running) RunEntry(entry);
    running.clear();
    // Gives the buffer back to `due_` so that its capacity is reused in later frames.
    if (due_.capacity() < running.capacity()) due_.swap(running);
}

void Scheduler::RunEntry(const Entry& entry) {
    if (entry.job >= jobs_.size()) return;
    Job& job = jobs_[entry.job];
    // The job may have been freed since the entry was queued, even by an entry run just before
    // this one.
    if (job.kind == JobKind::Free || job.generation != entry.generation) return;
    switch (job.kind) {
        case JobKind::Sequence:
            if (!job.owner) return FreeJob(entry.job);
            Resume(entry.job);
            return;
        case JobKind::Call: {
            Component* owner = job.owner.Get();
            if (!owner) return FreeJob(entry.job);
            // Copied because the job may be freed below, and the called operation may grow
            // `jobs_`.
            std::string operation = job.operation;
            float period = job.period;
            // Settled before the call, so the operation can cancel its own repeat. The next call
            // counts from the current time: a 0.5 s period run at 1.1 is next due at 1.6, even if
            // this call was due at 1.0.
            if (period > 0)
                Schedule(gameQueue_, entry.job, clock_.GameTime(), period);
            else
                FreeJob(entry.job);
            owner->CallByName(operation);
            return;
        }
        case JobKind::Destroy: {
            // Copied out first, since FreeJob resets the job's target.
            Ref<GameObject> target = job.target;
            FreeJob(entry.job);
            if (GameObject* object = target.Get()) object->GetEngine().Destroy(*object);
            return;
        }
        case JobKind::Free:
            return;
    }
}

// The slots and their generations are kept, so ids handed out earlier still don't match later
// jobs.
void Scheduler::Clear() {
    for (uint32_t i = 1; i < jobs_.size(); ++i)
        if (jobs_[i].kind != JobKind::Free) FreeJob(i);
    gameQueue_.clear();
    realQueue_.clear();
    nextFrame_.clear();
    due_.clear();
}

// The three awaiters queue the job on the current engine's scheduler, using the index that Start
// stored in the promise.
void NextFrame::await_suspend(Sequence::Handle handle) const {
    Engine::Current().GetScheduler().WaitFrames(handle.promise().job);
}
void Seconds::await_suspend(Sequence::Handle handle) const {
    Engine::Current().GetScheduler().WaitGame(handle.promise().job, seconds);
}
void RealSeconds::await_suspend(Sequence::Handle handle) const {
    Engine::Current().GetScheduler().WaitReal(handle.promise().job, seconds);
}

}  // namespace engine
