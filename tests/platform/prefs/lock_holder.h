/*
 * Holds SQLite's write lock from a forked child process, with two pipes keeping the two in step:
 * the constructor returns once the child has reported, and the child lives on until Release closes
 * the other pipe.
 */
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace prefs_test {

// Another process that holds the store's write lock from its start until Release().
class LockHolder {
  public:
    explicit LockHolder(const std::filesystem::path& file) {
        int locked[2];
        EXPECT_EQ(pipe(locked), 0);
        EXPECT_EQ(pipe(release_), 0);
        pid_ = fork();
        if (pid_ == 0) {
            // Otherwise the child's own copy would keep the pipe open and its read below would
            // never end.
            close(release_[1]);
            sqlite3* db = nullptr;
            int code = sqlite3_open(file.c_str(), &db);
            if (code == SQLITE_OK)
                code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            char done = code == SQLITE_OK ? 'y' : 'n';
            (void)!write(locked[1], &done, 1);
            (void)!read(release_[0], &done, 1);
            _exit(0);  // the lock goes with the process
        }
        char answer = 'n';
        (void)!read(locked[0], &answer, 1);
        close(locked[0]);
        close(locked[1]);
        EXPECT_EQ(answer, 'y') << "the helper could not take the lock";
    }
    ~LockHolder() { Release(); }
    void Release() {
        if (pid_ <= 0) return;
        close(release_[1]);
        close(release_[0]);
        // Waits for the child's exit, so the lock is gone on return.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
};

}  // namespace prefs_test
