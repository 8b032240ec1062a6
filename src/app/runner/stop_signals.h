#pragma once

namespace app {

// While a guard lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT ask the run to stop instead of
// ending the process:
// the signal is noted for the run's loops to see, and WakeFd() turns readable so that a read
// waiting for input gives up. A second signal ends the process as the signal would, for a
// run that does not get round to stopping. A signal this process was started ignoring (nohup)
// stays ignored; one it was started blocking is let through. One guard at a time; main thread.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0.
    static int Received();
    // The exit status of a run it stopped: 128 + the signal (130 for SIGINT, 143 for SIGTERM,
    // 129 for SIGHUP, 131 for SIGQUIT).
    static int ExitStatus();
    // Readable once a stop has been asked; -1 before the first guard.
    static int WakeFd();
    // From now on a guard that ends leaves its handling in place, so that a signal while the
    // process exits does not end it as the signal would (the run's status stands).
    static void KeepUntilExit();
};

}  // namespace app
