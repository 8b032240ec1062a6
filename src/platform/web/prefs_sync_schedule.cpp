/*
 * Counts writes and runs one copy at a time: Start notes in covering_ how many writes exist, and a
 * successful SyncEnded makes that number the saved one.
 */
#include "platform/web/prefs_sync_schedule.h"

#include <utility>

namespace engine {

PrefsSyncSchedule::PrefsSyncSchedule(std::function<void()> startSync)
    : startSync_(std::move(startSync)) {}

void PrefsSyncSchedule::Wrote() {
    ++written_;
    if (running_)
        waiting_ = true;
    else
        Start();
}

void PrefsSyncSchedule::SyncEnded(const std::string& failure) {
    running_ = false;
    if (failure.empty()) {
        saved_ = covering_;
        failure_.clear();
    } else {
        failure_ = failure;
    }
    // If write 1 started the copy and 2 and 3 came meanwhile, one more copy covers both.
    if (waiting_) Start();
}

void PrefsSyncSchedule::Flush() {
    if (!running_ && !AllSaved()) Start();
}

void PrefsSyncSchedule::Start() {
    running_ = true;
    waiting_ = false;
    covering_ = written_;
    startSync_();
}

}  // namespace engine
