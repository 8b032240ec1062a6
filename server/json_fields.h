#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace backend {

using Json = nlohmann::json;

// Parses a request body that must be one JSON object; MalformedRequest otherwise.
Json ParseBody(const std::string& body);

// Field readers of a request object: a missing field or one of the wrong type is a
// MalformedRequest that names the field.
const std::string& RequiredString(const Json& object, const char* field);
bool RequiredBool(const Json& object, const char* field);
const Json& RequiredObject(const Json& object, const char* field);
const Json& RequiredArray(const Json& object, const char* field);
// An array, or none when the field is absent.
const Json* OptionalArray(const Json& object, const char* field);
// A number field; none when it is a number but no whole one that fits 64 bits, which the
// caller refuses under its own rule.
std::optional<std::int64_t> RequiredInteger(const Json& object, const char* field);

// A name of the protocol as a message shows it: in double quotes.
std::string Quoted(const char* name);

// The answer's text; a string that is not UTF-8 (never stored, but never trusted) is
// replaced rather than thrown over.
std::string Dump(const Json& value);

}  // namespace backend
