#include <unistd.h>

#include <istream>
#include <string>
#include <vector>

#include "app/runner/interruptible_input.h"
#include "app/runner/runner.h"
#include "app/runner/stop_signals.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The process ends with the run: a signal while it exits leaves the run's status.
    app::StopSignals::KeepUntilExit();
    // Standard input as --script - reads it: Ctrl-C ends a wait for the next line.
    app::InterruptibleInput input(STDIN_FILENO);
    std::istream scriptInput(&input);
    return app::RunGame(args, scriptInput);
}
