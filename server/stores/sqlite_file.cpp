/*
 * Prepares a database path before the store opens its own connections on it. CheckIntact comes
 * first and passes over a missing file; CreatePrivateFile then makes that file, empty, and leaves
 * an existing one alone.
 */
#include "server/stores/sqlite_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "server/stores/store.h"

namespace backend {

void CreatePrivateFile(const std::string& path) {
    // O_EXCL makes creation and the test for existence one step, so a file that another process
    // made first keeps its content and mode. The mode is set at creation, leaving no moment with
    // wider access.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    if (errno == EEXIST) return;
    throw StoreError(std::string("cannot create the file: ") + std::strerror(errno));
}

void CheckIntact(const std::string& path) {
    sqlite3* db = nullptr;
    // A file that cannot be opened, such as a missing one, is not reported as damaged; the store's
    // later open deals with it.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* check = nullptr;
    std::string fault;
    const int prepared = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (prepared == SQLITE_OK) {
        const int stepped = sqlite3_step(check);
        // A sound file gives the single row "ok"; otherwise rows describe faults, and stepping
        // once reads just the first.
        if (stepped == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            const std::string first = text ? text : "";
            if (first != "ok") fault = first;
        } else if (stepped != SQLITE_DONE && sqlite3_errcode(db) != SQLITE_NOTADB) {
            fault = sqlite3_errmsg(db);
        }
    } else if (sqlite3_errcode(db) != SQLITE_NOTADB) {
        fault = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    sqlite3_close(db);
    if (fault.empty()) return;
    // One line of the log, whatever the check found.
    constexpr size_t kShown = 160;
    for (char& c : fault)
        if (c == '\n' || c == '\r') c = ' ';
    // A fault of 200 bytes becomes its first 160 and "...", 163 in all.
    if (fault.size() > kShown) fault = fault.substr(0, kShown) + "...";
    throw StoreError("the database file is damaged (quick check: " + fault +
                     "); it is left as it is: restore it from a backup");
}

}  // namespace backend
