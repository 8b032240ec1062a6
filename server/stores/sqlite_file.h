#pragma once

#include <string>

namespace backend {

// Makes the database file at `path` when it is missing, readable and writable by its owner
// only; SQLite gives its -wal and -shm files the same mode. Throws StoreError.
void CreatePrivateFile(const std::string& path);

// Runs `PRAGMA quick_check` on an existing file, read-only, so a damaged one is refused
// before anything writes to it; throws StoreError naming the first fault. A file that is
// not a database at all is left to the schema's check, which says so.
void CheckIntact(const std::string& path);

}  // namespace backend
