/*
 * Compares the soft limit of open files with what is needed, raises it as far as the hard limit
 * allows, and words a warning from the limit read back.
 */
#include "server/http/descriptor_limit.h"

#include <sys/resource.h>

#include <algorithm>

namespace backend {

namespace {

// The store's connections and files, the listening socket, the standard streams.
constexpr rlim_t kOwnDescriptors = 256;

}  // namespace

std::string RaiseDescriptorLimit(size_t connections) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return {};
    // For 10000 connections this is 10256; under a hard limit of 4096 the soft limit is set to
    // 4096.
    const rlim_t wanted = static_cast<rlim_t>(connections) + kOwnDescriptors;
    if (files.rlim_cur < wanted) {
        files.rlim_cur = std::min(wanted, files.rlim_max);
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur >= wanted) return {};
    return "at most " + std::to_string(files.rlim_cur) + " files may be open, fewer than " +
           std::to_string(connections) +
           " connections need; new connections wait beyond that (raise the hard limit, "
           "e.g. LimitNOFILE, or lower --max-connections)";
}

}  // namespace backend
