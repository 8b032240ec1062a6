/*
 * Turns finished requests, notices and refusals into log lines that all leave through Write, where
 * one mutex keeps lines from different threads apart. Request and Notice write at once, while
 * Count only raises a counter. Summarise gathers the counters into one line and resets them, so it
 * has to be called once a second for its wording to hold.
 */
#include "server/request_log.h"

#include <cstdio>

namespace backend {

namespace {

// A text from the request as the log shows it: short, one line, nothing a terminal would act on.
std::string Printable(std::string_view text) {
    constexpr size_t kShown = 128;
    std::string shown;
    for (char c : text.substr(0, kShown)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > kShown) shown += "...";
    return shown;
}

// Indexed by the value of Refusal, so the order here must follow that enum's.
constexpr const char* kRefusalNames[kRefusalKinds] = {
    "over the connection cap", "over the cap per address", "header too slow (408)",
    "body too slow (408)",     "header too large (431)",   "body too large (413)",
    "workers busy (503)",      "malformed (400)",
};

}  // namespace

RequestLog::RequestLog(std::function<void(const std::string& line)> sink)
    : sink_(std::move(sink)) {}

void RequestLog::Write(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (sink_) {
        // Runs with the mutex held: a sink that logged through this object again would deadlock.
        sink_(line);
        return;
    }
    const std::string text = line + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void RequestLog::Request(std::string_view address, std::string_view method, std::string_view path,
                         int status, std::chrono::steady_clock::duration took,
                         std::string_view fault) {
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.3f ms",
                  std::chrono::duration<double, std::milli>(took).count());
    std::string line = Printable(address) + " " + Printable(method) + " " + Printable(path) + " " +
                       std::to_string(status) + " " + duration;
    if (!fault.empty()) line += ": " + std::string(fault);
    Write(line);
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
        // Read and reset in one step, so a Count from another thread lands in this line or the
        // next and is never lost.
        const std::uint64_t count = counts_[kind].exchange(0, std::memory_order_relaxed);
        if (count == 0) continue;
        // Counts of 3 and 1 give "3 over the connection cap, 1 malformed (400)".
        line += (line.empty() ? "" : ", ") + std::to_string(count) + " " + kRefusalNames[kind];
    }
    if (!line.empty()) Write("refused in the last second: " + line);
}

}  // namespace backend
