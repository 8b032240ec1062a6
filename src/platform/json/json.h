#pragma once

// Saves a record as one compact JSON object and reads it back.
//
// A record lists its members once, in the order they are written:
//
//     struct Progress {
//         int32_t Level = 0;
//         std::optional<std::string> Name;
//         template <class Visitor>
//         void Members(Visitor& v) {
//             v("Level", Level);
//             v("Name", Name);
//             v.WriteOnly("kind", std::string_view("progress"));
//         }
//     };
//
// Members() is called for writing too (on the const record), so it must do nothing but hand
// members to the visitor. Supported member types: int32_t, bool, float, double, std::string,
// std::optional<T> (nullopt is JSON null), std::vector<T> (a JSON array) and nested records;
// member types must be default-constructible (the top-level record need not be).
// The JSON library stays inside json.cpp; nothing here needs it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::json {

// A text that is not one JSON object, a member of the wrong type or out of range, or a value
// that JSON cannot hold. Member() is the path of the member at fault ("Inner.Scores[2]"), empty
// when the fault is the text as a whole.
class JsonError : public std::runtime_error {
  public:
    JsonError(std::string member, std::string reason);
    const std::string& Member() const { return member_; }
    const std::string& Reason() const { return reason_; }
    // The same fault seen from the enclosing member `parent` (a name, or "[index]").
    JsonError Within(std::string_view parent) const;

  private:
    std::string member_;
    std::string reason_;
};

// Appends compact JSON to a string token by token, for documents built as they are walked
// (records are simpler with ToJson). The caller keeps the nesting: Key() before each member
// of an object, Element() before each element of an array; they place the commas, judged
// from the last character written.
class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}
    void BeginObject() { out_ += '{'; }
    void EndObject() { out_ += '}'; }
    void BeginArray() { out_ += '['; }
    void EndArray() { out_ += ']'; }
    // The member's name, inside an object; its value follows.
    void Key(std::string_view name);
    // Before each element, inside an array.
    void Element();
    void Int(int64_t value);
    void Bool(bool value) { out_ += value ? "true" : "false"; }
    // The shortest text that reads back as the same number. Throw JsonError for NaN and
    // infinities, which JSON has no token for.
    void Float(float value);
    void Double(double value);
    // Invalid UTF-8 is written as U+FFFD rather than failing the whole document.
    void String(std::string_view text);
    void Null() { out_ += "null"; }

  private:
    std::string& out_;
};

namespace detail {

// A read-only view of one value of a parsed document; empty when a looked-up member is absent.
// The getters throw JsonError (with an empty member path) when the value has another type.
class Node {
  public:
    Node() = default;
    explicit operator bool() const { return value_ != nullptr; }
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    // The member names of an object, in name order; throws JsonError for any other value.
    std::vector<std::string> MemberNames() const;
    // The member `name` of an object (the last one when the text repeats it), or an empty node.
    Node Find(std::string_view name) const;
    void ExpectObject() const;
    std::size_t ArraySize() const;
    Node At(std::size_t index) const;
    // Integer tokens only (no fraction or exponent), within the 32-bit range.
    int32_t Int() const;
    bool Bool() const;
    // Any number; Float() also refuses values beyond float's range.
    double Double() const;
    float Float() const;
    std::string String() const;

  private:
    friend class Document;
    explicit Node(const void* value) : value_(value) {}
    const void* value_ = nullptr;
};

// Owns one parsed text.
class Document {
  public:
    // Throws JsonError unless the text is exactly one JSON object (white space around it allowed).
    explicit Document(std::string_view text);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    Node Root() const;

  private:
    struct Parsed;
    std::unique_ptr<Parsed> parsed_;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

class WriteVisitor;
class ReadVisitor;

template <class T>
concept Record = requires(T& record, WriteVisitor& writer, ReadVisitor& reader) {
    record.Members(writer);
    record.Members(reader);
};

template <class T>
inline constexpr bool kUnsupported = false;

template <class T>
void WriteValue(Writer& writer, const T& value);
template <class T>
void ReadValue(const Node& node, T& value);

class WriteVisitor {
  public:
    explicit WriteVisitor(Writer& writer) : writer_(writer) {}

    template <class T>
    void operator()(std::string_view name, const T& member) {
        writer_.Key(name);
        try {
            WriteValue(writer_, member);
        } catch (const JsonError& error) {
            throw error.Within(name);
        }
    }

    // Written like a member, never read back (derived or descriptive values).
    template <class T>
    void WriteOnly(std::string_view name, const T& value) {
        (*this)(name, value);
    }

  private:
    Writer& writer_;
};

class ReadVisitor {
  public:
    // `commit` false: every present member is converted into a scratch value and thrown away, so
    // that a fault surfaces before anything in the record changes.
    ReadVisitor(Node object, bool commit) : object_(object), commit_(commit) {}

    template <class T>
    void operator()(std::string_view name, T& member) {
        const Node node = object_.Find(name);
        if (!node) return;
        try {
            if (commit_) {
                ReadValue(node, member);
            } else {
                T scratch{};
                ReadValue(node, scratch);
            }
        } catch (const JsonError& error) {
            throw error.Within(name);
        }
    }

    template <class T>
    void WriteOnly(std::string_view, const T&) {}

  private:
    Node object_;
    bool commit_;
};

template <class T>
void WriteValue(Writer& writer, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        writer.Int(value);
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        writer.Double(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        writer.String(value);
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            WriteValue(writer, *value);
        } else {
            writer.Null();
        }
    } else if constexpr (IsVector<T>::value) {
        writer.BeginArray();
        for (std::size_t i = 0; i < value.size(); ++i) {
            writer.Element();
            try {
                WriteValue(writer, value[i]);
            } catch (const JsonError& error) {
                throw error.Within("[" + std::to_string(i) + "]");
            }
        }
        writer.EndArray();
    } else if constexpr (Record<T>) {
        writer.BeginObject();
        WriteVisitor visitor(writer);
        // Members() only hands references to the visitor, which reads them.
        const_cast<T&>(value).Members(visitor);
        writer.EndObject();
    } else {
        static_assert(kUnsupported<T>,
                      "JSON member types: int32_t, bool, float, double, std::string, "
                      "std::optional, std::vector or a record with Members()");
    }
}

template <class T>
void ReadValue(const Node& node, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value = node.Bool();
    } else if constexpr (std::is_same_v<T, int32_t>) {
        value = node.Int();
    } else if constexpr (std::is_same_v<T, float>) {
        value = node.Float();
    } else if constexpr (std::is_same_v<T, double>) {
        value = node.Double();
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = node.String();
    } else if constexpr (IsOptional<T>::value) {
        if (node.IsNull()) {
            value.reset();
        } else {
            typename T::value_type inner{};
            ReadValue(node, inner);
            value = std::move(inner);
        }
    } else if constexpr (IsVector<T>::value) {
        const std::size_t size = node.ArraySize();
        T elements;
        elements.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            typename T::value_type element{};
            try {
                ReadValue(node.At(i), element);
            } catch (const JsonError& error) {
                throw error.Within("[" + std::to_string(i) + "]");
            }
            elements.push_back(std::move(element));
        }
        value = std::move(elements);
    } else if constexpr (Record<T>) {
        // Nested records are filled in place; the top-level check pass has already run on a
        // scratch copy by the time a committing pass gets here.
        node.ExpectObject();
        ReadVisitor visitor(node, true);
        value.Members(visitor);
    } else {
        static_assert(kUnsupported<T>,
                      "JSON member types: int32_t, bool, float, double, std::string, "
                      "std::optional, std::vector or a record with Members()");
    }
}

}  // namespace detail

// A parsed text and its values, for settings read key by key, where a value may take more
// than one type or the member names are not known in advance (records are simpler with
// FromJson).
using Document = detail::Document;
using Node = detail::Node;

// One compact JSON object (no white space between tokens), members in Members() order. Throws
// JsonError naming the member when a float or double is NaN or infinite; invalid UTF-8 in a
// string is written as U+FFFD.
template <detail::Record T>
std::string ToJson(const T& record) {
    std::string out;
    Writer writer(out);
    detail::WriteValue(writer, record);
    return out;
}

// Reads members by name: unknown members are ignored, missing ones keep the record's current
// values, a repeated member counts by its last occurrence. Nested records follow the same rules;
// arrays replace the whole vector. Throws JsonError when the text is not exactly one JSON object
// (invalid UTF-8 and lone \u surrogates included), or a present member has the wrong type, a
// fraction where an integer belongs, or a value beyond its type's range (no wrapping).
// All or nothing: when it throws, no member of the record has changed, whichever member of the
// text is at fault and wherever it stands, so a caller that merges only after a successful read
// merges nothing from a bad text. Of several faulty members, the first in Members() order is
// reported.
template <detail::Record T>
void FromJson(std::string_view text, T& record) {
    const detail::Document document(text);
    const detail::Node root = document.Root();
    detail::ReadVisitor check(root, false);
    record.Members(check);
    detail::ReadVisitor commit(root, true);
    record.Members(commit);
}

}  // namespace engine::json
