/*
 * Turns answered requests, notices and refusal counts into log lines. Request() and Notice() hand
 * a finished line to Write(), which sends it out under one mutex. Count() touches an atomic
 * counter without taking that mutex, and Summarise() later empties the counters into a single
 * line.
 */
#include "server/http/request_log.h"

#include <algorithm>
#include <cstdio>

namespace backend {

namespace {

// Appends a text from the request as the log shows it: short, one line, nothing a terminal
// would act on.
void AppendPrintable(std::string& line, std::string_view text) {
    constexpr size_t kShown = 128;
    // Bytes from 0x80 up fail this test whether char is signed or not, so a two-byte UTF-8 letter
    // shows as two '?'.
    for (char c : text.substr(0, kShown)) line += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > kShown) line += "...";
}

// Indexed by the numeric value of Refusal, so the order here must follow the enum.
constexpr const char* kRefusalNames[kRefusalKinds] = {
    "over the connection cap", "over the cap per address", "header too slow (408)",
    "body too slow (408)",     "header too large (431)",   "body too large (413)",
    "workers busy (503)",      "malformed (400)",
};

}  // namespace

RequestLog::RequestLog(std::function<void(const std::string& line)> sink)
    : sink_(std::move(sink)) {}

void RequestLog::Write(std::string line) {
    // Held across the sink call so that lines never interleave; the mutex is not recursive, so a
    // sink must not log back into this object.
    std::lock_guard lock(mutex_);
    if (sink_) {
        sink_(line);
        return;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void RequestLog::Request(std::string_view address, std::string_view method, std::string_view path,
                         int status, std::chrono::steady_clock::duration took,
                         std::string_view fault) {
    char tail[48];
    const int tailLength = std::snprintf(tail, sizeof tail, " %d %.3f ms", status,
                                         std::chrono::duration<double, std::milli>(took).count());
    std::string line;
    line.reserve(address.size() + method.size() + path.size() + sizeof tail + fault.size() + 8);
    AppendPrintable(line, address);
    line += ' ';
    AppendPrintable(line, method);
    line += ' ';
    AppendPrintable(line, path);
    // snprintf returns a negative number on failure, and max() then appends nothing. Status 200
    // after 1.5 ms gives " 200 1.500 ms".
    line.append(tail, static_cast<size_t>(std::max(tailLength, 0)));
    if (!fault.empty()) line.append(": ").append(fault);
    Write(std::move(line));
}

void RequestLog::Notice(const std::string& line) {
    Write(line);
}

void RequestLog::Count(Refusal refusal) {
    counts_[static_cast<size_t>(refusal)].fetch_add(1, std::memory_order_relaxed);
}

void RequestLog::Summarise() {
    std::string line;
    for (size_t kind = 0; kind < kRefusalKinds; ++kind) {
        // Read and reset in one step: a refusal counted meanwhile lands in this summary or the
        // next, and is not lost between them.
        const std::uint64_t count = counts_[kind].exchange(0, std::memory_order_relaxed);
        if (count == 0) continue;
        line += (line.empty() ? "" : ", ") + std::to_string(count) + " " + kRefusalNames[kind];
    }
    if (!line.empty()) Write("refused in the last second: " + line);
}

}  // namespace backend
