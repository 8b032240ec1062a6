/*
 * Replaces a file by way of a temporary one beside it. WriteFileAtomically writes, syncs and
 * closes the temporary, then gives it to ReplaceWith for the rename, which can also take a file
 * written elsewhere. Failures travel as text.
 */
#include "app/runner/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Syncs the folder that holds `file`, so a rename in it outlasts a power cut.
void SyncFolder(const fs::path& file) {
    // A bare name such as "save.txt" has no parent path, and opening an empty path would fail, so
    // "." stands in.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

}  // namespace

fs::path TemporaryBeside(const fs::path& target) {
    fs::path temporary = target;
    // The += adds no separator: "d/save" in process 812 becomes "d/save.tmp-812". Staying in the
    // same folder keeps the rename within one file system.
    temporary += ".tmp-" + std::to_string(getpid());
    return temporary;
}

std::string ReplaceWith(const fs::path& written, const fs::path& target) {
    std::error_code error;
    fs::rename(written, target, error);
    if (error) {
        fs::remove(written, error);
        return "cannot replace " + target.string() + ": " + error.message();
    }
    SyncFolder(target);
    return {};
}

std::string WriteFileAtomically(const fs::path& target, std::string_view bytes) {
    const fs::path temporary = TemporaryBeside(target);
    const int descriptor =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0) return SystemError("cannot create " + temporary.string());
    std::string failure;
    // A write may take fewer bytes than asked, so the next one resumes at `done`. An interrupted
    // write (EINTR) leaves `done` alone and is tried again.
    for (size_t done = 0; done < bytes.size() && failure.empty();) {
        const ssize_t wrote = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno != EINTR)
            failure = SystemError("cannot write " + temporary.string());
        if (wrote > 0) done += static_cast<size_t>(wrote);
    }
    // The bytes must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (failure.empty() && fsync(descriptor) != 0)
        failure = SystemError("cannot sync " + temporary.string());
    if (close(descriptor) != 0 && failure.empty())
        failure = SystemError("cannot write " + temporary.string());
    if (!failure.empty()) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return failure;
    }
    return ReplaceWith(temporary, target);
}

}  // namespace app
