#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/prefs/prefs_store.h"
#include "platform/web/prefs_sync_schedule.h"

namespace engine {

class SqlitePrefsStore;

// The preference file of the page: SQLite on the in-memory file system, whose directory is
// copied to IndexedDB after the writes. No thread: a write is made in the file before it
// returns (true), and it is saved once the copy that covers it completes; a failed copy
// leaves Failure() set until a later one succeeds (tried again at the next write, every second
// and when the page is hidden or left). Main thread only.
class WebPrefsStore final : public PrefsStore {
  public:
    // Takes over an open, persistent store; `startSync` begins the copy to IndexedDB, whose
    // end comes to SyncEnded.
    WebPrefsStore(std::unique_ptr<SqlitePrefsStore> file, std::function<void()> startSync);
    ~WebPrefsStore() override;
    WebPrefsStore(const WebPrefsStore&) = delete;
    WebPrefsStore& operator=(const WebPrefsStore&) = delete;

    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    bool SetInt(std::string_view key, std::int32_t value) override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    std::vector<PrefsEntry> Entries() const override;
    StoredValue GetStored(std::string_view key) const override;
    bool UpdateText(std::string_view key,
                    const std::function<TextUpdate(const StoredValue&)>& update) override;
    // Starts the copy of writes not yet saved, when none runs.
    bool Flush() override;

    // The copy started last ended; `failure` is "" when it stored everything. Logs an error
    // line when a copy fails for a new reason, and an info line once a later one has landed.
    void SyncEnded(const std::string& failure);
    // Why the writes made so far are not all saved; "" while no copy has failed.
    std::string Failure() const { return schedule_.Failure(); }
    // True while every write is saved in IndexedDB.
    bool AllSaved() const { return schedule_.AllSaved(); }
    // The file the writes go to.
    const std::filesystem::path& FilePath() const;

  private:
    // Passes `written` through, counting a write that reached the file.
    bool Wrote(bool written);

    std::unique_ptr<SqlitePrefsStore> file_;
    PrefsSyncSchedule schedule_;
    std::string loggedFailure_;
};

}  // namespace engine
