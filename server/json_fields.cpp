/*
 * Reads request bodies and writes answers as JSON. ParseBody() makes sure the root is an object,
 * and the typed readers then go through Field(), which turns a missing or mistyped field into a
 * Malformed error. The readers that return references or pointers point into the parsed object, so
 * it must outlive them.
 */
#include "server/json_fields.h"

#include "server/api_error.h"

namespace backend {

namespace {

// The type test comes in as a pointer to a Json member function, so one body serves every reader;
// `typeName` only completes the message, as in: the field "x" must be an array.
const Json& Field(const Json& object, const char* field, bool (Json::*isType)() const,
                  const char* typeName) {
    const auto found = object.find(field);
    if (found == object.end())
        throw ApiError::Malformed("the field " + Quoted(field) + " is missing");
    if (!((*found).*isType)())
        throw ApiError::Malformed("the field " + Quoted(field) + " must be " + typeName);
    return *found;
}

}  // namespace

Json ParseBody(const std::string& body) {
    // The false turns exceptions off: bad input comes back as a discarded value, which the next
    // line turns into the API's own error.
    Json parsed = Json::parse(body, nullptr, false);
    if (parsed.is_discarded()) throw ApiError::Malformed("the body is not JSON");
    if (!parsed.is_object()) throw ApiError::Malformed("the body must be a JSON object");
    return parsed;
}

const std::string& RequiredString(const Json& object, const char* field) {
    return Field(object, field, &Json::is_string, "a string").get_ref<const std::string&>();
}

bool RequiredBool(const Json& object, const char* field) {
    return Field(object, field, &Json::is_boolean, "true or false").get<bool>();
}

const Json& RequiredObject(const Json& object, const char* field) {
    return Field(object, field, &Json::is_object, "an object");
}

const Json& RequiredArray(const Json& object, const char* field) {
    return Field(object, field, &Json::is_array, "an array");
}

const Json* OptionalArray(const Json& object, const char* field) {
    // Only an absent key counts as none. A field present as null goes on to RequiredArray() and is
    // refused as the wrong type.
    if (!object.contains(field)) return nullptr;
    return &RequiredArray(object, field);
}

std::optional<std::int64_t> RequiredInteger(const Json& object, const char* field) {
    const Json& number = Field(object, field, &Json::is_number, "a number");
    if (number.is_number_integer()) return number.get<std::int64_t>();
    if (number.is_number_unsigned()) {
        const auto value = number.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    // Numbers parsed as floating point end here, so 1.5 gives none, and so does 5.0 although its
    // value is whole.
    return std::nullopt;
}

std::string Quoted(const char* name) {
    return std::string("\"") + name + '"';
}

std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace backend
