#pragma once
// JSON values, reader and writer with the semantics the program's files rely on: members keep
// the position of their first occurrence and the value of their last, integers of any size are
// kept digit for digit, floats are written in their shortest round-trip form, NaN and
// Infinity are accepted, and parse errors carry what was expected with line, column and offset.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace relaydesk::json {

class Value;
using Array = std::vector<Value>;
using Object = std::vector<std::pair<std::string, Value>>;

// The enumerators share their names with the types above on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class Type { Null, Bool, Integer, Float, String, Array, Object };
#pragma GCC diagnostic pop

// An integer as its decimal text: optional "-" then digits without leading zeros ("0" for zero).
struct Integer {
    std::string digits;
    friend bool operator==(const Integer&, const Integer&) = default;
};

class Value {
public:
    Value() = default;  // null
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int v) : data_(Integer{std::to_string(v)}) {}
    Value(std::int64_t v) : data_(Integer{std::to_string(v)}) {}
    Value(double v) : data_(v) {}
    Value(Integer v) : data_(std::move(v)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Object o) : data_(std::move(o)) {}

    Type type() const noexcept { return static_cast<Type>(data_.index()); }
    bool is_null() const noexcept { return type() == Type::Null; }
    bool is_bool() const noexcept { return type() == Type::Bool; }
    bool is_integer() const noexcept { return type() == Type::Integer; }
    bool is_float() const noexcept { return type() == Type::Float; }
    bool is_number() const noexcept { return is_integer() || is_float(); }
    bool is_string() const noexcept { return type() == Type::String; }
    bool is_array() const noexcept { return type() == Type::Array; }
    bool is_object() const noexcept { return type() == Type::Object; }

    bool as_bool() const { return std::get<bool>(data_); }
    const Integer& as_integer() const { return std::get<Integer>(data_); }
    // The integer when it fits into 64 bits.
    std::optional<std::int64_t> as_int64() const noexcept;
    double as_double() const;  // floats, and integers converted
    const std::string& as_string() const { return std::get<std::string>(data_); }
    const Array& as_array() const { return std::get<Array>(data_); }
    Array& as_array() { return std::get<Array>(data_); }
    const Object& as_object() const { return std::get<Object>(data_); }
    Object& as_object() { return std::get<Object>(data_); }

    // Object member lookup; null when this is no object or has no such member.
    const Value* find(std::string_view key) const noexcept;
    // Replaces the member's value in place, or appends the member. A value that is no object
    // becomes an empty object first.
    void set(std::string key, Value v);

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::variant<std::nullptr_t, bool, Integer, double, std::string, Array, Object> data_{nullptr};
};

struct ParseError {
    std::string message;     // what was expected, e.g. "Expecting ',' delimiter"
    std::size_t line = 1;    // 1-based
    std::size_t column = 1;  // 1-based, in code points
    std::size_t offset = 0;  // 0-based, in code points from the start of the text
    // "Expecting ',' delimiter: line 1 column 5 (char 4)"
    std::string to_string() const;
};

struct ParseResult {
    std::optional<Value> value;
    ParseError error;  // meaningful when value is empty
    bool ok() const noexcept { return value.has_value(); }
};

// Parses one JSON document (white space around it allowed, nothing else). Accepts NaN,
// Infinity and -Infinity. Invalid UTF-8 in the input is an error, never a crash; \uD800-style
// escapes of lone surrogates become U+FFFD. A leading byte-order mark is an error, as is nesting
// deeper than 512 arrays and objects ("Maximum nesting depth exceeded").
ParseResult parse(std::string_view text);

struct DumpOptions {
    int indent = -1;               // < 0: one line with ", " and ": "; >= 0: pretty, that many spaces
    std::string_view newline = "\n";
    bool ensure_ascii = false;     // false: non-ASCII written as is
};

// Writes a value. Pretty form: each element and member on its own line, "," at line end,
// ": " between key and value, empty containers as [] and {}, no final line break.
std::string dump(const Value& v, const DumpOptions& options = {});

// Appends `s` as a quoted JSON string exactly as dump writes it (for writers that lay out a
// large document themselves without building values).
void append_string_literal(std::string& out, std::string_view s, bool ensure_ascii = false);

// A float as Python's repr writes it: shortest round-trip digits, "1.0" for whole values,
// exponent form ("1e+16", "1e-05") outside 1e-4 <= |v| < 1e16; NaN, Infinity, -Infinity.
std::string format_float(double v);

// The text a non-string value stands for where a row of text is expected: numbers as written
// by dump, true/false, null, and containers in their one-line JSON form. A string is itself.
std::string text_form(const Value& v);

}  // namespace relaydesk::json
