/*
 * Puts the copying to IndexedDB behind an ordinary preference store. Reads go straight to the
 * SQLite file; changes go there too and pass their result through Wrote, which tells the schedule
 * of those that succeeded. The schedule decides when startSync runs, and the end of a copy comes
 * back through SyncEnded, which updates the schedule and logs failures and recovery.
 */
#include "platform/web/web_prefs_store.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace engine {

WebPrefsStore::WebPrefsStore(std::unique_ptr<SqlitePrefsStore> file,
                             std::function<void()> startSync)
    : file_(std::move(file)), schedule_(std::move(startSync)) {}

WebPrefsStore::~WebPrefsStore() = default;

std::string WebPrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    return file_->GetString(key, fallback);
}

bool WebPrefsStore::SetString(std::string_view key, std::string_view value) {
    return Wrote(file_->SetString(key, value));
}

std::int32_t WebPrefsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    return file_->GetInt(key, fallback);
}

bool WebPrefsStore::SetInt(std::string_view key, std::int32_t value) {
    return Wrote(file_->SetInt(key, value));
}

bool WebPrefsStore::HasKey(std::string_view key) const {
    return file_->HasKey(key);
}

bool WebPrefsStore::DeleteKey(std::string_view key) {
    return Wrote(file_->DeleteKey(key));
}

bool WebPrefsStore::DeleteAll() {
    return Wrote(file_->DeleteAll());
}

std::vector<PrefsEntry> WebPrefsStore::Entries() const {
    return file_->Entries();
}

StoredValue WebPrefsStore::GetStored(std::string_view key) const {
    return file_->GetStored(key);
}

bool WebPrefsStore::UpdateText(std::string_view key,
                               const std::function<TextUpdate(const StoredValue&)>& update) {
    return Wrote(file_->UpdateText(key, update));
}

// True does not mean saved: a copy started here reports its end later, to SyncEnded.
bool WebPrefsStore::Flush() {
    schedule_.Flush();
    return true;
}

// Logs changes only. As a failed copy is retried every second, the same reason is logged once,
// until it differs or a copy succeeds; success logs the recovery and clears loggedFailure_, so a
// later failure is logged again.
void WebPrefsStore::SyncEnded(const std::string& failure) {
    const bool hadFailed = !loggedFailure_.empty();
    schedule_.SyncEnded(failure);
    const std::string& now = schedule_.Failure();
    if (now.empty() && hadFailed) {
        Log::Info("prefs: the writes that had failed are stored in " + FilePath().string() +
                  " now");
        loggedFailure_.clear();
    } else if (!now.empty() && now != loggedFailure_) {
        Log::Error("prefs: " + FilePath().string() + " could not be saved in the browser (" + now +
                   ") (tried again at the next save, and every second)");
        loggedFailure_ = now;
    }
}

const std::filesystem::path& WebPrefsStore::FilePath() const {
    return file_->FilePath();
}

// A change the file did not make starts no copy. The result is handed back as it came, so the
// setters can return it directly.
bool WebPrefsStore::Wrote(bool written) {
    if (written) schedule_.Wrote();
    return written;
}

}  // namespace engine
