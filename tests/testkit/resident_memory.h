#pragma once

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>

namespace testkit {

// The resident memory of process `pid` in bytes, from its /proc status; 0 when it has none
// (gone, or not Linux). Shared by the tests and the load runs, which watch real servers.
inline size_t ResidentBytes(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::strtoul(line.c_str() + 6, nullptr, 10) * 1024;
    return 0;
}

}  // namespace testkit
