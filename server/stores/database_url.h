#pragma once

#include <string>
#include <string_view>

namespace backend {

// True for a PostgreSQL URL (postgres:// or postgresql://); anything else names a SQLite file.
bool IsPostgresUrl(std::string_view location);

// The location as logs and error lines may show it: a URL's password (in its user part or as
// a password= parameter) replaced by "***"; a file name as it is.
std::string ShownLocation(std::string_view location);

// `message` with every copy of the URL's password, as written and percent-decoded, replaced by
// "***": for the library's own error lines, which may quote a piece of the URL.
std::string WithoutPassword(std::string message, std::string_view url);

}  // namespace backend
