/*
 * Serves reads from an in-memory copy of the preferences while one thread applies the same writes
 * to an SQLite store. A write changes values_, takes the next number and becomes a job in the
 * Writer's deque; the thread runs jobs from the front and leaves a failing one there. Results come
 * back through fields guarded by the Writer's mutex, and TakeResults merges them into the main
 * thread's copy before a read answers. The numbers decide whether a result from the file is still
 * newer than what the reads show. Finish stops and joins the thread, and the destructor calls it.
 */
#include "platform/prefs/background_prefs_store.h"

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace engine {

namespace {

// How long a failed write waits for the next one before it is tried again by itself.
constexpr auto kRetryEvery = std::chrono::seconds(1);

// The 32-bit integer whose decimal text `digits` is; none for anything else (a wider number
// is no value of ours).
std::optional<std::int32_t> Int32Of(const std::string& digits) {
    // The whole text must be used up: "12a" stops early and gives none, as does "3000000000",
    // which from_chars reports as out of range.
    std::int32_t number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

}  // namespace

using Changes = BackgroundPrefsStore::Changes;

// The fields from jobs to stopped are shared with the main thread and need the mutex. Once the
// thread runs, file belongs to it alone, so it is used without the lock.
struct BackgroundPrefsStore::Writer {
    struct Job {
        std::uint64_t number;
        // Stores one write; on success adds what the file made of keys whose value the reads
        // could only guess.
        std::function<bool(SqlitePrefsStore&, Changes&)> write;
    };
    struct Done {
        std::uint64_t number;
        Changes changes;
    };

    std::unique_ptr<SqlitePrefsStore> file;
    std::string lastLine;  // the file's latest failure line; writer thread only

    std::mutex mutex;
    // wake tells the writer about new jobs or stopping; progress tells WaitUntilTried that tried
    // or stopped has changed.
    std::condition_variable wake, progress;
    std::deque<Job> jobs;
    std::vector<Done> done;
    std::string failure, failureLine;
    bool recovered = false;
    std::uint64_t tried = 0;  // every job up to this number has been tried at least once
    bool stopping = false, stopped = false;
    std::thread thread;

    // The thread's loop. The lock is held except while a job works on the file, so queueing and
    // reading do not wait for a slow write.
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !jobs.empty(); });
            // Waking with no jobs can only mean stopping, so whatever was queued before Finish
            // gets its turn first.
            if (jobs.empty()) break;
            // Read before the attempt: if stopping is set while a write is failing, the loop comes
            // round once more and that pass is the last try.
            const bool lastTry = stopping;
            const bool retry = !failure.empty();
            // A copy, because the job has to stay at the front until it is stored; only this
            // thread pops, so the front is still the same job afterwards.
            Job job = jobs.front();
            lock.unlock();
            // The file may have been made writable since this connection found it read-only.
            if (retry) file->ReopenIfReadOnly();
            Changes changes;
            const bool stored = job.write(*file, changes);
            lock.lock();
            if (stored) {
                jobs.pop_front();
                // max, since an earlier failure may have counted further: with jobs 3, 4 and 5
                // queued, a failure of 3 sets tried to 5, and storing 3 later must not lower it.
                tried = std::max(tried, job.number);
                done.push_back({job.number, std::move(changes)});
                // A failure still set here belongs to this very job, as no later job runs before
                // the front one is stored.
                if (!failure.empty()) recovered = true;
                failure.clear();
                progress.notify_all();
                continue;
            }
            failure = file->LastFailureReason();
            failureLine = lastLine;
            // The ones behind it wait for it: they count as tried.
            tried = std::max(tried, jobs.back().number);
            progress.notify_all();
            // The jobs left behind are given up, and failure stays set so that Finish can return
            // it.
            if (lastTry) break;
            const size_t waiting = jobs.size();
            // Only Push can change the size during this wait, so a new job ends it early, as
            // stopping does; otherwise the same job is tried again after the timeout.
            wake.wait_for(lock, kRetryEvery, [&] { return stopping || jobs.size() != waiting; });
        }
        stopped = true;
        progress.notify_all();
    }
};

BackgroundPrefsStore::BackgroundPrefsStore(std::unique_ptr<SqlitePrefsStore> file)
    : writer_(std::make_unique<Writer>()), file_(file->FilePath()) {
    // The reads' copy is filled before the thread starts, while the file is still used from this
    // thread.
    for (auto& [key, value] : file->StoredEntries()) values_.emplace(key, std::move(value));
    Writer& writer = *writer_;
    // The sink runs inside calls on the file and keeps a reference to the Writer, which stays at
    // one heap address for the store's lifetime.
    file->SetFailureSink([&writer](const std::string& line) { writer.lastLine = line; });
    writer.file = std::move(file);
    // Started last, because Run uses the file and the sink straight away.
    writer.thread = std::thread([&writer] { writer.Run(); });
}

BackgroundPrefsStore::~BackgroundPrefsStore() {
    Finish();
}

std::string BackgroundPrefsStore::Finish() {
    Writer& writer = *writer_;
    {
        std::lock_guard lock(writer.mutex);
        writer.stopping = true;
    }
    writer.wake.notify_all();
    // The check lets Finish run twice, as happens when the destructor follows an explicit call.
    if (writer.thread.joinable()) writer.thread.join();
    TakeResults();
    return failure_;
}

void BackgroundPrefsStore::WaitUntilTried() {
    Writer& writer = *writer_;
    std::unique_lock lock(writer.mutex);
    // stopped is needed as well: a write made after Finish still raises queued_ but gets no job,
    // so tried would not reach it.
    writer.progress.wait(lock, [&] { return writer.stopped || writer.tried >= queued_; });
}

std::string BackgroundPrefsStore::Failure() {
    TakeResults();
    return failure_;
}

const std::filesystem::path& BackgroundPrefsStore::FilePath() const {
    return file_;
}

void BackgroundPrefsStore::TakeResults() const {
    Writer& writer = *writer_;
    std::vector<Writer::Done> done;
    std::string line;
    bool recovered = false;
    {
        // Swaps and copies only under the lock; merging and logging come after it is released.
        std::lock_guard lock(writer.mutex);
        done.swap(writer.done);
        failure_ = writer.failure;
        line = writer.failureLine;
        recovered = std::exchange(writer.recovered, false);
    }
    for (Writer::Done& result : done) {
        for (auto& [key, value] : result.changes) {
            auto latest = latestWrite_.find(key);
            // Say UpdateText queued number 5 for a key and SetString then queued 6: the answer to
            // 5 is dropped, as the reads already show the newer value.
            if (latest != latestWrite_.end() && latest->second > result.number) continue;
            if (latest != latestWrite_.end()) latestWrite_.erase(latest);
            values_.insert_or_assign(key, std::move(value));
        }
    }
    if (recovered && failure_.empty()) {
        Log::Info("prefs: the writes that had failed are stored in " + file_.string() + " now");
        // Forgotten so that the same failure is logged again if it returns after a recovery.
        loggedFailure_.clear();
    }
    if (!failure_.empty() && line != loggedFailure_) {
        Log::Error(line + " (tried again at the next save, and every second)");
        loggedFailure_ = line;
    }
}

void BackgroundPrefsStore::Queue(std::string_view key,
                                 std::function<bool(SqlitePrefsStore&)> write) {
    // The number is taken even if Push then drops the write, so numbers keep rising in call order.
    const std::uint64_t number = ++queued_;
    if (!key.empty()) latestWrite_.insert_or_assign(std::string(key), number);
    Push(number,
         [write = std::move(write)](SqlitePrefsStore& file, Changes&) { return write(file); });
}

void BackgroundPrefsStore::Push(std::uint64_t number,
                                std::function<bool(SqlitePrefsStore&, Changes&)> write) {
    Writer& writer = *writer_;
    {
        std::lock_guard lock(writer.mutex);
        // After Finish the writes stay in memory.
        if (writer.stopping) return;
        // Pushed under the same lock that checks stopping, so no job can slip in once Finish has
        // set it.
        writer.jobs.push_back({number, std::move(write)});
    }
    writer.wake.notify_all();
}

std::string BackgroundPrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    TakeResults();
    auto it = values_.find(key);
    if (it == values_.end() || it->second.type != StoredValue::Type::Text)
        return std::string(fallback);
    return it->second.bytes;
}

bool BackgroundPrefsStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key),
                             StoredValue{StoredValue::Type::Text, std::string(value)});
    // The job owns copies of key and value, since the caller's views may be gone when the writer
    // runs it.
    Queue(key, [key = std::string(key), value = std::string(value)](SqlitePrefsStore& file) {
        return file.SetString(key, value);
    });
    return true;
}

std::int32_t BackgroundPrefsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    TakeResults();
    auto it = values_.find(key);
    if (it == values_.end() || it->second.type != StoredValue::Type::Integer) return fallback;
    // An integer too wide for 32 bits also gives the fallback, though HasKey reports the key as
    // present.
    return Int32Of(it->second.bytes).value_or(fallback);
}

bool BackgroundPrefsStore::SetInt(std::string_view key, std::int32_t value) {
    values_.insert_or_assign(std::string(key),
                             StoredValue{StoredValue::Type::Integer, std::to_string(value)});
    Queue(key, [key = std::string(key), value](SqlitePrefsStore& file) {
        return file.SetInt(key, value);
    });
    return true;
}

bool BackgroundPrefsStore::HasKey(std::string_view key) const {
    TakeResults();
    return values_.contains(key);
}

bool BackgroundPrefsStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    Queue(key, [key = std::string(key)](SqlitePrefsStore& file) { return file.DeleteKey(key); });
    return true;
}

bool BackgroundPrefsStore::DeleteAll() {
    values_.clear();
    // Queued like the others, so it clears writes made before it and leaves later ones alone.
    Queue({}, [](SqlitePrefsStore& file) { return file.DeleteAll(); });
    // Every key's latest write is this one: no earlier answer may bring a value back.
    for (auto& [key, number] : latestWrite_) number = queued_;
    return true;
}

std::vector<PrefsEntry> BackgroundPrefsStore::Entries() const {
    TakeResults();
    std::vector<PrefsEntry> entries;
    for (const auto& [key, value] : values_) {
        if (value.type == StoredValue::Type::Text) entries.push_back({key, value.bytes});
        // Reals, blobs and nulls are left out, as are integers that do not fit 32 bits; GetStored
        // still returns them.
        if (value.type != StoredValue::Type::Integer) continue;
        if (std::optional<std::int32_t> number = Int32Of(value.bytes))
            entries.push_back({key, *number});
    }
    return entries;
}

StoredValue BackgroundPrefsStore::GetStored(std::string_view key) const {
    TakeResults();
    auto it = values_.find(key);
    return it == values_.end() ? StoredValue{} : it->second;
}

// update runs here once and again on the writer thread at each attempt, so it must be callable
// from both and whatever it captures must live until the job is done.
bool BackgroundPrefsStore::UpdateText(std::string_view key,
                                      const std::function<TextUpdate(const StoredValue&)>& update) {
    const StoredValue seen = GetStored(key);
    TextUpdate guess = update(seen);
    std::string earlier;
    if (!guess.asideKey.empty() && seen.type != StoredValue::Type::Missing) {
        earlier = EarlierAsideKey(guess.asideKey, seen,
                                  [this](const std::string& k) { return GetStored(k); });
        // The old aside value moves to its new key before the next line overwrites it. at() finds
        // it, because EarlierAsideKey names a key only when the aside key holds something.
        if (!earlier.empty()) values_.insert_or_assign(earlier, values_.at(guess.asideKey));
        values_.insert_or_assign(guess.asideKey, seen);
    }
    values_.insert_or_assign(std::string(key), StoredValue{StoredValue::Type::Text, guess.text});

    const std::uint64_t number = ++queued_;
    // One number covers each key the guess touched, so the file's answer may replace the guess
    // unless a later write took the key.
    latestWrite_.insert_or_assign(std::string(key), number);
    if (!guess.asideKey.empty()) latestWrite_.insert_or_assign(guess.asideKey, number);
    if (!earlier.empty()) latestWrite_.insert_or_assign(earlier, number);
    Push(number, [key = std::string(key), update](SqlitePrefsStore& file, Changes& changes) {
        StoredValue found;
        TextUpdate made;
        const bool stored = file.UpdateText(key, [&](const StoredValue& value) {
            // Kept from inside the update, so changes reports the value the file really held,
            // which may differ from what the reads saw.
            found = value;
            made = update(value);
            return made;
        });
        if (!stored) return false;
        changes.push_back({key, {StoredValue::Type::Text, made.text}});
        if (!made.asideKey.empty() && found.type != StoredValue::Type::Missing)
            changes.push_back({made.asideKey, found});
        return true;
    });
    return true;
}

bool BackgroundPrefsStore::Flush() {
    // Runs after the writes queued before it; true means only that it is queued.
    Queue({}, [](SqlitePrefsStore& file) { return file.Flush(); });
    return true;
}

}  // namespace engine
