/*
 * Collects the wall and CPU time of each frame run through TimeFrame and boils them down to one
 * log line when SceneLoaded is called. The two vectors grow together, one entry a frame, and are
 * emptied after each report, so a line covers only the frames since the previous one. scene_
 * remembers whose frames those are.
 */
#include "app/runner/frame_stats.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace app {

namespace {

using WallClock = std::chrono::steady_clock;

// Milliseconds of CPU this thread has used: what a frame costs, whatever else the machine runs.
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The value at `share` (0 to 1) of sorted times, nearest rank.
double Percentile(const std::vector<double>& sorted, double share) {
    // Five values at share 0.5 give ceil(2.5) = 3, so the third smallest, at index 2. The clamp
    // lifts rank 0, which share 0 gives, to 1; `sorted` must not be empty.
    size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameStats::FrameStats(engine::Engine& engine) : engine_(engine) {}

long long FrameStats::ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    // statm counts in pages: 25600 resident pages of 4096 bytes are 104857600 bytes, which
    // SceneLoaded prints as 100.0 MB.
    return resident * sysconf(_SC_PAGESIZE);
}

void FrameStats::TimeFrame(double realDelta) {
    WallClock::time_point start = WallClock::now();
    double cpuStart = ThreadCpuMilliseconds();
    engine_.Frame(realDelta);
    // Stored only after Frame returns, so a frame during which SceneLoaded is called counts
    // towards the new scene.
    cpuMilliseconds_.push_back(ThreadCpuMilliseconds() - cpuStart);
    milliseconds_.push_back(
        std::chrono::duration<double, std::milli>(WallClock::now() - start).count());
}

void FrameStats::SceneLoaded() {
    const std::string& next = engine_.GetScenes().ActiveName();
    double resident = static_cast<double>(ResidentBytes()) / (1024.0 * 1024.0);
    char text[512];
    if (milliseconds_.empty()) {
        std::snprintf(text, sizeof text, "frame stats: '%s' starts at %.1f MB resident",
                      next.c_str(), resident);
    } else {
        std::vector<double> sorted = milliseconds_;
        std::sort(sorted.begin(), sorted.end());
        // Sorted apart from the wall times, so the two p95 values may come from different frames.
        std::vector<double> cpu = cpuMilliseconds_;
        std::sort(cpu.begin(), cpu.end());
        std::snprintf(text, sizeof text,
                      "frame stats: '%s' ran %zu frames, p50 %.2f ms, p95 %.2f ms, max %.2f ms, "
                      "cpu p95 %.2f ms; '%s' starts at %.1f MB resident",
                      scene_.c_str(), sorted.size(), Percentile(sorted, 0.5),
                      Percentile(sorted, 0.95), sorted.back(), Percentile(cpu, 0.95), next.c_str(),
                      resident);
    }
    engine::Log::Info(text);
    milliseconds_.clear();
    cpuMilliseconds_.clear();
    scene_ = next;
}

}  // namespace app
