#include "app/runner/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace app {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCount = sizeof kSignals / sizeof kSignals[0];

volatile std::sig_atomic_t received = 0;
// Made once and kept for the process: the handler may run at any moment.
int wakePipe[2] = {-1, -1};
struct sigaction previous[kCount];
bool keptUntilExit = false;

extern "C" void OnStopSignal(int signal) {
    if (received) {
        // Asked twice: end the way the signal ends a process (it is blocked until we return).
        struct sigaction fatal {};
        fatal.sa_handler = SIG_DFL;
        sigaction(signal, &fatal, nullptr);
        raise(signal);
        return;
    }
    received = signal;
    int saved = errno;
    if (wakePipe[1] >= 0 && write(wakePipe[1], "!", 1) < 0) {
        // Full already: it is readable, which is all it is for.
    }
    errno = saved;
}

}  // namespace

StopSignals::StopSignals() {
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wakePipe[0] = wakePipe[1] = -1;
    received = 0;
    char drained[16];
    while (wakePipe[0] >= 0 && read(wakePipe[0], drained, sizeof drained) > 0) {
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Writes and reads in progress carry on; a read that waits is woken through the pipe.
    action.sa_flags = SA_RESTART;
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int i = 0; i < kCount; ++i) {
        sigaction(kSignals[i], &action, &previous[i]);
        if (previous[i].sa_handler == SIG_IGN)
            sigaction(kSignals[i], &previous[i], nullptr);
        else
            sigaddset(&blocked, kSignals[i]);
    }
    // A signal sent before the handler was in place waits, blocked, until here.
    sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
}

StopSignals::~StopSignals() {
    if (keptUntilExit) return;
    for (int i = 0; i < kCount; ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

void StopSignals::KeepUntilExit() {
    keptUntilExit = true;
}

int StopSignals::Received() {
    return received;
}

int StopSignals::ExitStatus() {
    return 128 + received;
}

int StopSignals::WakeFd() {
    return wakePipe[0];
}

}  // namespace app
