// crash-point loop: starts orbit-save-loop over one preference store again and again, kills
// it (SIGKILL) while it saves, and after each kill checks the store. Points alternate between
// a kill after a seeded delay and one the saver sends itself before its seeded n-th file
// write (ORBIT_KILL_AT_WRITE), which lands between two steps of a transaction. The checks:
// - SQLite's integrity check passes and the store opens without moving the file aside;
// - each key holds the value of the last save that finished or of the one under way, whole
//   (the record is exactly the JSON of one save number, and parses);
// - the keys agree with the order of the writes: a later key never holds a newer save than
//   an earlier one.
//
//   crash_point_loop HELPER DIR [POINTS] [SEED]
//
// Exits 0 when every point held, 1 at the first that did not (its store is kept in DIR).

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "faults/save_numbers.h"
#include "faults/store_check.h"
#include "platform/json/json.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace {

namespace fs = std::filesystem;

// Write points pick a write from 1 to this: the opening and about a dozen saves.
constexpr long kWritesReached = 120;
constexpr int kLongestWaitMs = 10'000;

bool MovedAside(const fs::path& dir) {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".bad-") != std::string::npos) return true;
    return false;
}

// The save numbers found under each key; none where the key is absent.
struct Found {
    std::optional<int32_t> record, name, number;
};

// The save number whose value `text` is, exactly; none for anything else.
std::optional<int32_t> RecordSave(const std::string& text, int32_t a, int32_t b) {
    game::GameData read;
    try {
        engine::json::FromJson(text, read);
    } catch (const engine::json::JsonError&) {
        return std::nullopt;
    }
    for (int32_t n : {a, b})
        if (text == engine::json::ToJson(faults::RecordAsSaved(n, read))) return n;
    return std::nullopt;
}
std::optional<int32_t> NameSave(const std::string& text, int32_t a, int32_t b) {
    for (int32_t n : {a, b})
        if (text == faults::NameNumber(n)) return n;
    return std::nullopt;
}

struct Run {
    pid_t pid;
    int acks;  // read end of the helper's standard output
};

// `killAtWrite` 0: the saver runs until killed from here.
Run StartHelper(const std::string& helper, const fs::path& dir, int32_t first, long killAtWrite) {
    int report[2];
    if (pipe(report) != 0) std::exit(2);
    const pid_t pid = fork();
    if (pid < 0) std::exit(2);
    if (pid == 0) {
        dup2(report[1], STDOUT_FILENO);
        close(report[0]);
        close(report[1]);
        const std::string firstText = std::to_string(first);
        if (killAtWrite > 0) setenv("ORBIT_KILL_AT_WRITE", std::to_string(killAtWrite).c_str(), 1);
        execl(helper.c_str(), helper.c_str(), dir.c_str(), firstText.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(report[1]);
    return {pid, report[0]};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: crash_point_loop HELPER DIR [POINTS] [SEED]\n");
        return 2;
    }
    const std::string helper = argv[1];
    const fs::path dir = argv[2];
    const int points = argc > 3 ? std::atoi(argv[3]) : 1000;
    const unsigned long seed = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 1;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    const fs::path file = dir / engine::SqlitePrefsStore::kFileName;

    std::mt19937_64 rng(seed);
    Found kept;  // what the previous point left
    int newRecords = 0, finishedSaves = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int point = 0; point < points; ++point) {
        const int32_t first = (point + 1) * 10'000;
        // Some saves finish first (so most kills land mid-loop), then a pause of 0-4 ms: a
        // save takes a few syncs, so the kill lands anywhere in one.
        // Delay points: some saves finish first (so most kills land mid-loop), then a pause
        // of 0-4 ms; a save takes a few syncs, so the kill lands anywhere in one. Write
        // points: the opening takes some writes, each save a few more.
        const bool atWrite = point % 2 == 1;
        const int savesFirst = static_cast<int>(rng() % 4);
        const auto pause = std::chrono::microseconds(rng() % 4000);
        const long killAtWrite = atWrite ? static_cast<long>(1 + rng() % kWritesReached) : 0;

        Run run = StartHelper(helper, dir, first, killAtWrite);
        std::optional<int32_t> last;
        int32_t n = 0;
        if (!atWrite) {
            for (int i = 0; i < savesFirst && read(run.acks, &n, sizeof n) == sizeof n; ++i)
                last = n;
            std::this_thread::sleep_for(pause);
            kill(run.pid, SIGKILL);
        }
        bool ended = true;
        for (;;) {
            pollfd ready{run.acks, POLLIN, 0};
            if (poll(&ready, 1, kLongestWaitMs) <= 0) {
                ended = false;
                kill(run.pid, SIGKILL);
            }
            if (read(run.acks, &n, sizeof n) != sizeof n) break;
            last = n;
        }
        int status = 0;
        waitpid(run.pid, &status, 0);
        close(run.acks);
        const auto fail = [&](const std::string& what) {
            std::fprintf(
                stderr, "crash point %d (seed %lu): %s (last finished save %s; store kept in %s)\n",
                point, seed, what.c_str(), last ? std::to_string(*last).c_str() : "none",
                dir.c_str());
            return 1;
        };
        if (!ended) return fail("the saver did not reach its write " + std::to_string(killAtWrite));
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            return fail("the saver ended by itself, status " + std::to_string(status));
        if (last) finishedSaves += *last - first + 1;

        if (fs::exists(file)) {
            const std::string check = faults::IntegrityCheck(file);
            if (check != "ok") return fail("integrity check: " + check);
        }
        engine::SqlitePrefsStore store(dir);
        if (!store.IsPersistent() || MovedAside(dir))
            return fail("the store could not be opened as it was left");

        // Old: the last finished save of this run, or what the previous point left.
        const auto old = [&](std::optional<int32_t> before) { return last ? last : before; };
        const int32_t underWay = last ? *last + 1 : first;
        Found found;
        const auto candidate = [&](std::optional<int32_t> before) {
            return old(before).value_or(underWay);
        };
        if (store.HasKey(faults::kRecordKey)) {
            const std::string text = store.GetString(faults::kRecordKey);
            found.record = RecordSave(text, candidate(kept.record), underWay);
            if (!found.record) return fail("record is neither the old nor the new one: " + text);
        } else if (old(kept.record)) {
            return fail("record lost");
        }
        if (store.HasKey(faults::kNameKey)) {
            found.name =
                NameSave(store.GetString(faults::kNameKey), candidate(kept.name), underWay);
            if (!found.name) return fail("name is neither the old nor the new one");
        } else if (old(kept.name)) {
            return fail("name lost");
        }
        if (store.HasKey(faults::kNumberKey)) {
            const int32_t number = store.GetInt(faults::kNumberKey, -1);
            if (number != candidate(kept.number) && number != underWay)
                return fail("number " + std::to_string(number) + " is neither old nor new");
            found.number = number;
        } else if (old(kept.number)) {
            return fail("number lost");
        }
        // Written in this order, each durable before the next starts.
        const auto newer = [](std::optional<int32_t> a, std::optional<int32_t> b) {
            return b && (!a || *b > *a);
        };
        if (newer(found.record, found.name) || newer(found.name, found.number))
            return fail("a later key holds a newer save than an earlier one");
        if (found.record == underWay) ++newRecords;
        kept = found;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "crash points: %d kills (seed %lu) in %.1f s, %d saves finished in all; every store "
        "sound, every key old or new and whole; %d kills left the save under way stored\n",
        points, seed, seconds, finishedSaves, newRecords);
    fs::remove_all(dir, ignored);
    return 0;
}
