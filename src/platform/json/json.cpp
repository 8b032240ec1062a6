/*
 * Wraps the nlohmann library for both directions of JSON. For reading, a Document parses a text
 * and owns the resulting tree, Root() gives a Node that merely points into it, and Find() and At()
 * step to further Nodes whose getters check type and range before converting. For writing, a
 * Writer appends tokens to the caller's string. Faults leave as JsonError with an empty member
 * path, which the visitors in the header fill in through Within() as the exception climbs.
 */
#include "platform/json/json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/json/number_text.h"

namespace engine::json {

namespace {

using Value = nlohmann::json;

// Node keeps a bare pointer so that the header needs no library type. An empty node holds null,
// which must not be dereferenced here, so test a node before calling its getters.
const Value& Of(const void* value) {
    return *static_cast<const Value*>(value);
}

// "a string", "null", "1.5": what a wrong-typed member holds, without echoing stored text.
std::string Describe(const Value& value) {
    switch (value.type()) {
        case Value::value_t::null:
            return "null";
        case Value::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
        case Value::value_t::number_float:
            return value.dump();
        case Value::value_t::string:
            return "a string";
        case Value::value_t::array:
            return "an array";
        case Value::value_t::object:
            return "an object";
        default:
            return "an unexpected value";
    }
}

[[noreturn]] void WrongType(const Value& value, std::string_view expected) {
    throw JsonError("", "expected " + std::string(expected) + ", found " + Describe(value));
}

// The longest int64_t, -9223372036854775808, takes 20 characters, so the buffer cannot run out and
// the error code needs no check.
void AppendInteger(std::string& out, int64_t value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// The shortest text that reads back as the same number: plain digits from 1e-4 up to 1e15,
// where a person reads them best ("10000", not "1e+04"), an exponent beyond.
template <class Number>
void AppendShortestReal(std::string& out, Number value) {
    const Number magnitude = std::fabs(value);
    char buffer[64];
    // Zero lies below 1e-4 too, so it is excluded by name to stay in plain digits.
    const bool exponent = magnitude != 0 && (magnitude < Number(1e-4) || magnitude >= Number(1e15));
    const auto result = exponent ? ShortestChars(buffer, buffer + sizeof buffer, value)
                                 : ShortestFixedChars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace

// The base class is initialised first, so the message is built while both strings are still
// intact; only then are they moved.
JsonError::JsonError(std::string member, std::string reason)
    : std::runtime_error(member.empty() ? reason : "member \"" + member + "\": " + reason),
      member_(std::move(member)),
      reason_(std::move(reason)) {}

JsonError JsonError::Within(std::string_view parent) const {
    std::string path(parent);
    // An index joins without a dot: "[2]" within "Scores" gives "Scores[2]", and that within
    // "Inner" gives "Inner.Scores[2]".
    if (!member_.empty() && member_.front() != '[') path += '.';
    path += member_;
    return JsonError(std::move(path), reason_);
}

void Writer::Key(std::string_view name) {
    // A string value ends in its closing quote, so a brace inside text is never mistaken for the
    // start of an object.
    if (!out_.empty() && out_.back() != '{') out_ += ',';
    String(name);
    out_ += ':';
}

void Writer::Element() {
    if (!out_.empty() && out_.back() != '[') out_ += ',';
}

void Writer::Int(int64_t value) {
    AppendInteger(out_, value);
}

void Writer::Float(float value) {
    // A key written before the throw stays in the string, so the caller must discard the
    // unfinished text.
    if (!std::isfinite(value)) throw JsonError("", "JSON cannot hold a NaN or an infinity");
    // "-0" would read back as the integer 0 and lose its sign.
    if (value == 0.0f && std::signbit(value)) {
        out_ += "-0.0";
        return;
    }
    // Passed on as a float, not widened: 0.1f gives "0.1", where the same value as a double would
    // need "0.10000000149011612".
    AppendShortestReal(out_, value);
}

void Writer::Double(double value) {
    if (!std::isfinite(value)) throw JsonError("", "JSON cannot hold a NaN or an infinity");
    if (value == 0.0 && std::signbit(value)) {
        out_ += "-0.0";
        return;
    }
    AppendShortestReal(out_, value);
}

void Writer::String(std::string_view text) {
    out_ += Value(std::string(text)).dump(-1, ' ', false, Value::error_handler_t::replace);
}

namespace detail {

bool Node::IsNull() const {
    return Of(value_).is_null();
}

bool Node::IsBool() const {
    return Of(value_).is_boolean();
}

bool Node::IsNumber() const {
    return Of(value_).is_number();
}

std::vector<std::string> Node::MemberNames() const {
    const Value& object = Of(value_);
    if (!object.is_object()) WrongType(object, "an object");
    std::vector<std::string> names;
    for (const auto& member : object.items()) names.push_back(member.key());
    return names;
}

Node Node::Find(std::string_view name) const {
    const Value& object = Of(value_);
    // A value that is not an object looks the same as a missing member here, so a caller that must
    // tell them apart calls ExpectObject() first.
    if (!object.is_object()) return Node();
    const auto found = object.find(name);
    return found == object.end() ? Node() : Node(&*found);
}

void Node::ExpectObject() const {
    if (!Of(value_).is_object()) WrongType(Of(value_), "an object");
}

std::size_t Node::ArraySize() const {
    const Value& value = Of(value_);
    if (!value.is_array()) WrongType(value, "an array");
    return value.size();
}

Node Node::At(std::size_t index) const {
    // The index is not checked. ArraySize() comes first: it proves that the value is an array and
    // gives the bound.
    return Node(&Of(value_)[index]);
}

int32_t Node::Int() const {
    const Value& value = Of(value_);
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    // Tested first because is_number_integer() is also true for unsigned values. Read as int64_t,
    // 18446744073709551615 would wrap to -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number <= static_cast<uint64_t>(kMax)) return static_cast<int32_t>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number >= kMin && number <= kMax) return static_cast<int32_t>(number);
    } else {
        WrongType(value, "a 32-bit integer");
    }
    throw JsonError("", value.dump() + " is outside the 32-bit integer range");
}

bool Node::Bool() const {
    const Value& value = Of(value_);
    if (!value.is_boolean()) WrongType(value, "true or false");
    return value.get<bool>();
}

double Node::Double() const {
    const Value& value = Of(value_);
    if (!value.is_number()) WrongType(value, "a number");
    return value.get<double>();
}

float Node::Float() const {
    // Halfway between the largest float and the next power of two: anything below rounds to a
    // finite float (the shortest text of FLT_MAX reads back as a double just above it).
    constexpr double kFloatLimit = 0x1.ffffffp127;
    const double number = Double();
    // The limit itself would round to infinity, hence the strict comparison; the negated form
    // would refuse a NaN as well.
    if (!(std::fabs(number) < kFloatLimit)) {
        throw JsonError("", Of(value_).dump() + " is outside the float range");
    }
    return static_cast<float>(number);
}

std::string Node::String() const {
    const Value& value = Of(value_);
    if (!value.is_string()) WrongType(value, "a string");
    return value.get_ref<const std::string&>();
}

struct Document::Parsed {
    Value value;
};

Document::Document(std::string_view text) : parsed_(std::make_unique<Parsed>()) {
    // The library takes a NUL byte for the end of the text; JSON allows none outside escapes.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        // Positions count from 1, as the library's do: a NUL at the very start is byte 1.
        throw JsonError("", "not a JSON object: syntax error at byte " + std::to_string(nul + 1));
    }
    // The library's own messages quote the text near the fault, which may be any bytes at all.
    try {
        parsed_->value = Value::parse(text.data(), text.data() + text.size());
    } catch (const Value::parse_error& error) {
        throw JsonError("", text.empty() ? "not a JSON object: empty text"
                                         : "not a JSON object: syntax error at byte " +
                                               std::to_string(error.byte));
    } catch (const Value::exception&) {
        throw JsonError("", "not a JSON object: a number too large for JSON");
    }
    // Valid JSON such as [1] is refused too, so Root() is always an object and FromJson can look
    // up members without checking.
    if (!parsed_->value.is_object()) {
        throw JsonError("", "not a JSON object: found " + Describe(parsed_->value));
    }
}

// Defined here, where Parsed is complete, because unique_ptr cannot delete an incomplete type.
Document::~Document() = default;

// The node points into this Document's tree and must not outlive it.
Node Document::Root() const {
    return Node(&parsed_->value);
}

}  // namespace detail

}  // namespace engine::json
