#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/prefs_store.h"

namespace engine {

class SqlitePrefsStore;

// The preference file written off the main thread: a write updates what reads see at once and
// goes to one writer thread, which stores the writes in the order they came. No call here
// waits on the file, so another program holding its lock stops no frame. A write that fails
// (locked, read-only, full disk) stays first in line and is tried again at the next write,
// every second, and at Finish (a file that was read-only is opened again first, in case that
// was put right); until it lands, Failure() says why. Main thread only.
class BackgroundPrefsStore final : public PrefsStore {
  public:
    // Takes over an open, persistent store; reads start from what it holds now.
    explicit BackgroundPrefsStore(std::unique_ptr<SqlitePrefsStore> file);
    // Finishes first.
    ~BackgroundPrefsStore() override;
    BackgroundPrefsStore(const BackgroundPrefsStore&) = delete;
    BackgroundPrefsStore& operator=(const BackgroundPrefsStore&) = delete;

    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    // The writes return true once queued; Failure() tells when one cannot be stored.
    bool SetString(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    bool SetInt(std::string_view key, std::int32_t value) override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    std::vector<PrefsEntry> Entries() const override;
    StoredValue GetStored(std::string_view key) const override;
    // Reads see `update` applied to what they saw; the file gets it applied to what the file
    // holds when the writer stores it, in one transaction.
    bool UpdateText(std::string_view key,
                    const std::function<TextUpdate(const StoredValue&)>& update) override;
    bool Flush() override;

    // Why the oldest write not yet stored could not be stored; "" while none has failed.
    // Logs an error line when a write fails for a new reason, and an info line once the
    // failed writes have landed.
    std::string Failure();
    // Blocks until every queued write has been stored or, failing, tried once more; then the
    // writer stops and later writes are kept in memory only. The failure left, "" if none.
    std::string Finish();
    // Blocks until the writer has tried every write queued so far at least once (tests use
    // it to reach a known point without a clock).
    void WaitUntilTried();
    // The file the writes go to.
    const std::filesystem::path& FilePath() const;

    // What the file made of keys whose value the reads could only guess.
    using Changes = std::vector<std::pair<std::string, StoredValue>>;

  private:
    struct Writer;
    // Takes what the writer has done into the reads and the failure; main thread.
    void TakeResults() const;
    // Numbers a write of `key` ("" for none or all) and hands it to the writer.
    void Queue(std::string_view key, std::function<bool(SqlitePrefsStore&)> write);
    void Push(std::uint64_t number, std::function<bool(SqlitePrefsStore&, Changes&)> write);

    std::unique_ptr<Writer> writer_;
    mutable std::map<std::string, StoredValue, std::less<>> values_;
    // The number of the latest queued write of each key, so that the file's answer to an older
    // one does not replace what a newer one made the reads see.
    mutable std::map<std::string, std::uint64_t, std::less<>> latestWrite_;
    std::uint64_t queued_ = 0;
    mutable std::string failure_;
    mutable std::string loggedFailure_;
    std::filesystem::path file_;
};

}  // namespace engine
