/*
 * Puts a counting layer between SQLite and the system's file access and kills the process with
 * SIGKILL just before a chosen write. KillAtWrite registers the layer as the default VFS, so it
 * has to run before the database is opened. From then on Open wraps each file, and the methods in
 * kMethods forward to the wrapped one. Writes, truncates and syncs of all these files share one
 * countdown.
 */
#include "faults/kill_at_write.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

namespace faults {

namespace {

// A SQLite file that forwards every call to the default system's file placed right after it.
struct CountingFile {
    // Must stay the first member: SQLite passes a sqlite3_file pointer, which is cast back to
    // CountingFile.
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_vfs* system = nullptr;
// Static because SQLite keeps the pointer it is given at registration.
sqlite3_vfs counting;
long writesLeft = 0;

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<CountingFile*>(file)->Real();
}

void CountWrite() {
    // With n = 3 the count goes 2, 1, 0 and the third call dies before it is forwarded. Starting
    // from 0 it goes to -1 and does not fire.
    if (--writesLeft == 0) kill(getpid(), SIGKILL);
}

int Close(sqlite3_file* file) {
    return Real(file)->pMethods->xClose(Real(file));
}
int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), data, amount, offset);
}
int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    CountWrite();
    return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    CountWrite();
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
// Counting syncs too lets the kill fall between data being written and being made durable.
int Sync(sqlite3_file* file, int flags) {
    CountWrite();
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
// Shared memory is handed out directly, so stores into it are not counted.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// Filled by position, so the order must match sqlite3_io_methods. The leading 3 is the interface
// version that includes the shared memory and fetch methods.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counted = reinterpret_cast<CountingFile*>(file);
    // SQLite may call xClose after a failed open if this is set, so it stays null unless the real
    // file got its methods.
    counted->base.pMethods = nullptr;
    const int code = system->xOpen(system, name, counted->Real(), flags, outFlags);
    // The unix files carry all three versions of the methods that kMethods forwards.
    if (counted->Real()->pMethods) counted->base.pMethods = &kMethods;
    return code;
}

}  // namespace

// Call it once per process: a second call would find `counting` as the default, and Open would
// then forward to itself.
void KillAtWrite(long n) {
    writesLeft = n;
    system = sqlite3_vfs_find(nullptr);
    // The copy keeps the system's other functions, so deleting a file, for example, is not
    // counted.
    counting = *system;
    counting.zName = "kill-at-write";
    // SQLite allocates this many bytes per file, which leaves room for the real file behind the
    // wrapper: 8 + 120 would give 128.
    counting.szOsFile = static_cast<int>(sizeof(CountingFile)) + system->szOsFile;
    counting.xOpen = Open;
    sqlite3_vfs_register(&counting, 1);
}

}  // namespace faults
