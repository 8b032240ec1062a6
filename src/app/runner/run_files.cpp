/*
 * Answers whether a path can be written or read with the tail of an error sentence: the caller
 * puts the path in front, and an empty string means no objection. Both checks share one naming of
 * irregular files and look only at file system metadata, without opening the file.
 */
#include "app/runner/run_files.h"

#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

// "a directory", "a device"...: what a file that is not a regular one is; "" for a regular
// file or none.
std::string Irregular(const fs::file_status& status) {
    switch (status.type()) {
        case fs::file_type::not_found:
        case fs::file_type::regular:
            return {};
        case fs::file_type::directory:
            return "a directory";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        // A status that cannot be read, say for lack of permission, lands here too, so it is
        // refused and not taken for a missing file.
        default:
            return "not a regular file";
    }
}

}  // namespace

std::string RefusedTarget(const fs::path& path, const std::vector<fs::path>& reads) {
    std::error_code error;
    // The link's target is what would be written.
    if (std::string what = Irregular(fs::status(path, error)); !what.empty())
        return "is " + what + "; give a file";
    for (const fs::path& read : reads) {
        if (read.empty()) continue;
        // Compares the files themselves, so a link or another spelling of the same path is caught.
        if (fs::equivalent(path, read, error) && !error)
            return "is also the file the run reads (" + read.string() + ")";
    }
    return {};
}

std::string RefusedSource(const fs::path& path, std::uintmax_t limit) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (std::string what = Irregular(status); !what.empty()) return "is " + what + ", not a file";
    if (status.type() != fs::file_type::regular) return {};
    const std::uintmax_t size = fs::file_size(path, error);
    // A size equal to the limit passes: with 1048576, the first size refused is 1048577.
    if (!error && size > limit)
        return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(limit) +
               " it may have";
    return {};
}

}  // namespace app
