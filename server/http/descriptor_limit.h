#pragma once

#include <cstddef>
#include <string>

namespace backend {

// Raises the process's soft limit of open files towards its hard limit, far enough for
// `connections` at once and the server's own files; a service manager's usual soft limit
// (1024) would otherwise stop the server accepting long before its connection cap. Empty
// when there is room, else the line that says how far short the hard limit falls.
std::string RaiseDescriptorLimit(size_t connections);

}  // namespace backend
