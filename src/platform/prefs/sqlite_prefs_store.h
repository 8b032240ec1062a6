#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/prefs_store.h"

namespace engine {

// The preference store of the game: one SQLite file in the data directory. Each write is its
// own committed transaction (write-ahead log, full sync) before the call returns, so a crash
// or a power cut keeps every value whose set returned, and never a half-written one. Two
// processes may share the file: a writer waits for the other (up to the busy timeout).
// Keys and values are bound as parameters, never spliced into SQL. Main thread only.
class SqlitePrefsStore final : public PrefsStore {
  public:
    static constexpr const char* kFileName = "prefs.db";
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    // Opens or creates `dataDir`/prefs.db (and the directory). A file that is not a database,
    // is damaged, or holds a layout this store does not know is moved aside under a
    // timestamped name, with one warning naming both files, and the store starts empty. When
    // no file can be used at all (say, the directory is not writable) an error is logged and
    // values are kept in memory for this run only; the file, if any, is left untouched.
    explicit SqlitePrefsStore(const std::filesystem::path& dataDir,
                              int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    bool SetInt(std::string_view key, std::int32_t value) override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    std::vector<PrefsEntry> Entries() const override;
    StoredValue GetStored(std::string_view key) const override;
    // Holds the write lock from the read to the commit (BEGIN IMMEDIATE).
    bool UpdateText(std::string_view key,
                    const std::function<TextUpdate(const StoredValue&)>& update) override;
    // Folds the write-ahead log into the main file, as far as no reader holds it back.
    bool Flush() override;

    // Opens the file again when this connection could only read it (it was read-only to
    // this user when opened; that may have been put right since). Nothing is logged; a
    // failure is left in LastFailureReason.
    void ReopenIfReadOnly();

    // False when the store fell back to memory: nothing will outlast the run.
    bool IsPersistent() const;
    // The file in use (empty when not persistent).
    const std::filesystem::path& FilePath() const;

    // Every key with its value, of any type, in byte order of the keys.
    std::vector<std::pair<std::string, StoredValue>> StoredEntries() const;
    // The database's reason for the latest failed call ("database is locked"...).
    std::string LastFailureReason() const;

    // Where the lines of failed reads and writes go after the store is open: the log's error
    // level unless set. It is called on the thread that made the failing call.
    void SetFailureSink(std::function<void(const std::string&)> sink);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
