#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// When the page's preference file is copied to IndexedDB, and which writes that has made
// durable. A write lands in the in-memory file at once; it is saved once a copy started after
// it has completed. One copy runs at a time; writes made meanwhile wait for one more copy
// after it, however many they are. Main thread only.
class PrefsSyncSchedule {
  public:
    // `startSync` begins a copy of the whole file system; its end comes to SyncEnded.
    explicit PrefsSyncSchedule(std::function<void()> startSync);

    // A write reached the in-memory file: a copy starts now, or right after the one running.
    void Wrote();
    // The copy started last ended: `failure` is "" when it stored everything, otherwise why
    // not. A failed copy leaves its writes unsaved until a later one succeeds.
    void SyncEnded(const std::string& failure);
    // Starts a copy now when writes are unsaved and none runs: a failed copy's retry, and the
    // flush when the page is hidden or left.
    void Flush();

    // True while no write waits for a copy to complete.
    bool AllSaved() const { return saved_ == written_; }
    // Why the latest copy failed; "" once one has succeeded since, and while none failed.
    const std::string& Failure() const { return failure_; }
    bool SyncRunning() const { return running_; }

  private:
    void Start();

    std::function<void()> startSync_;
    std::uint64_t written_ = 0;
    std::uint64_t saved_ = 0;
    // The writes the running copy covers: those made before it started.
    std::uint64_t covering_ = 0;
    bool running_ = false;
    bool waiting_ = false;
    std::string failure_;
};

}  // namespace engine
