#pragma once

#include <string>
#include <vector>

#include "app/runner/launch_options.h"

namespace app {

struct CommandLine {
    LaunchOptions options;
    // Set when the arguments are not understood: the message to show (exit 2).
    std::string error;
};

// Reads the runner's arguments (without the program name). "--name value" and
// "--name=value" are both accepted.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help: every option and every control-script command.
std::string HelpText();

}  // namespace app
