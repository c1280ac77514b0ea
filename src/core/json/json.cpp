/*
 * Reads JSON text into Values and writes Values back as JSON text. It accepts and writes NaN,
 * Infinity and -Infinity, and follows Python in the places its comments name: error positions,
 * duplicate keys, out-of-range floats and float layout. parse first refuses a byte order mark and
 * malformed UTF-8, then Reader walks the text by recursive descent. Reader throws a Failure
 * carrying a byte position, which parse turns into a ParseError with line, column and character
 * offset. Integers keep their decimal digits as text, so a number of any size survives reading and
 * writing. dump hands a Value to Writer, which recurses through arrays and objects and escapes
 * strings through append_string.
 */
#include "core/json/json.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <tuple>
#include <unordered_map>

#include "core/json/plain_bytes.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::json {

namespace {

// Nesting deeper than this is refused: the reader, the writer and the destructor of a value all
// recurse, and the program must stay within a 1 MB thread stack.
constexpr int MAX_DEPTH = 512;

// Objects up to this size find duplicate keys by a plain scan; larger ones use a hash index so
// that building an object stays linear.
constexpr std::size_t SMALL_OBJECT = 16;

// Only the four white-space characters JSON allows; a form feed or vertical tab between tokens is
// an error.
bool is_json_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// -1 marks a byte that is not a hex digit; read_hex4 turns it into an escape error.
int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte offset of the first malformed UTF-8 sequence, or npos.
std::size_t first_invalid_utf8(std::string_view s) noexcept {
    std::size_t pos = 0;
    const std::size_t n = s.size();
    while (pos < n) {
        // Skip plain ASCII eight bytes at a time.
        while (pos + 8 <= n) {
            std::uint64_t block;
            std::memcpy(&block, s.data() + pos, 8);
            // Any byte with its high bit set stops the fast skip, and the byte-wise path below
            // then decodes from that block.
            if (block & 0x8080808080808080ULL) break;
            pos += 8;
        }
        if (pos >= n) break;
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t before = pos;
        const char32_t cp = text::decode_next(s, pos);
        // Only a U+FFFD that consumed a single byte counts as malformed, so a properly encoded
        // U+FFFD (three bytes) in the text passes.
        if (cp == text::REPLACEMENT_CHARACTER && pos - before == 1) return before;
    }
    return std::string_view::npos;
}

// Where a byte offset of valid UTF-8 text lies, counted the way Python's JSON errors count.
ParseError make_error(std::string_view text, std::size_t byte_pos, std::string message) {
    ParseError e;
    e.message = std::move(message);
    std::size_t cp = 0;
    std::size_t last_newline_cp = 0;
    bool seen_newline = false;
    std::size_t line = 1;
    for (std::size_t i = 0; i < byte_pos && i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) == 0x80) continue;
        if (b == '\n') {
            ++line;
            last_newline_cp = cp;
            seen_newline = true;
        }
        ++cp;
    }
    e.line = line;
    e.offset = cp;
    e.column = seen_newline ? cp - last_newline_cp : cp + 1;
    return e;
}

// Thrown by Reader to unwind from any depth. pos is a byte offset into the text and message a
// string literal, so throwing builds no string.
struct Failure {
    std::size_t pos;
    const char* message;
};

// Keeps each key at its first position with its last value, like a Python dict.
void merge_duplicate_keys(Object& members) {
    const std::size_t n = members.size();
    if (n < 2) return;
    std::size_t out = 0;
    // Small objects scan the kept prefix instead of hashing: {"a":1,"b":2,"a":3} becomes
    // {"a":3,"b":2}.
    if (n <= SMALL_OBJECT) {
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t j = 0;
            while (j < out && members[j].first != members[i].first) ++j;
            if (j < out) {
                members[j].second = std::move(members[i].second);
            } else {
                if (out != i) members[out] = std::move(members[i]);
                ++out;
            }
        }
    } else {
        // Views point at keys already in their final slot; later moves only fill slots after them.
        std::unordered_map<std::string_view, std::size_t> index;
        index.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const auto found = index.find(members[i].first);
            if (found != index.end()) {
                members[found->second].second = std::move(members[i].second);
            } else {
                if (out != i) members[out] = std::move(members[i]);
                index.emplace(members[out].first, out);
                ++out;
            }
        }
    }
    // Drops the trailing slots left behind by merged duplicates.
    if (out != n) members.erase(members.begin() + static_cast<std::ptrdiff_t>(out), members.end());
}

// Recursive-descent reader over one text. pos_ is the byte position and depth_ counts open arrays
// and objects. pos_ is never reset, so one Reader reads one document.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    Value document() {
        skip_space();
        Value v;
        read_value(v);
        skip_space();
        // Anything but white space after the value, such as a second value, is an error at its
        // first byte.
        if (pos_ != s_.size()) fail(pos_, "Extra data");
        return v;
    }

private:
    [[noreturn]] static void fail(std::size_t pos, const char* message) { throw Failure{pos, message}; }

    void skip_space() noexcept {
        while (pos_ < s_.size() && is_json_space(s_[pos_])) ++pos_;
    }

    // substr clips at the end of the text, so a word cut off by the end simply does not match.
    bool at(std::string_view word) const noexcept { return s_.substr(pos_, word.size()) == word; }

    void read_value(Value& out) {
        if (pos_ >= s_.size()) fail(pos_, "Expecting value");
        switch (s_[pos_]) {
            case '"': {
                std::string str;
                read_string(str);
                out = Value(std::move(str));
                return;
            }
            case '{': read_object(out); return;
            case '[': read_array(out); return;
            case 'n':
                if (at("null")) { pos_ += 4; out = Value(); return; }
                break;
            case 't':
                if (at("true")) { pos_ += 4; out = Value(true); return; }
                break;
            case 'f':
                if (at("false")) { pos_ += 5; out = Value(false); return; }
                break;
            case 'N':
                if (at("NaN")) { pos_ += 3; out = Value(std::numeric_limits<double>::quiet_NaN()); return; }
                break;
            case 'I':
                if (at("Infinity")) { pos_ += 8; out = Value(std::numeric_limits<double>::infinity()); return; }
                break;
            case '-':
                if (at("-Infinity")) { pos_ += 9; out = Value(-std::numeric_limits<double>::infinity()); return; }
                break;
            default: break;
        }
        // Reached for digits, for a minus sign that does not start -Infinity, for a partial
        // keyword such as "nul" and for every other byte; read_number reports "Expecting value"
        // unless a number begins here.
        read_number(out);
    }

    void read_number(Value& out) {
        const std::size_t start = pos_;
        const std::size_t n = s_.size();
        std::size_t i = pos_;
        if (i < n && s_[i] == '-') ++i;
        // A leading zero ends the integer part, so in "012" only "0" is read and the "1" then
        // fails as extra data or as a missing delimiter.
        if (i < n && s_[i] >= '1' && s_[i] <= '9') {
            while (i < n && is_digit(s_[i])) ++i;
        } else if (i < n && s_[i] == '0') {
            ++i;
        } else {
            fail(start, "Expecting value");
        }
        bool is_float = false;
        // A dot belongs to the number only when a digit follows it, so in "1." only "1" is read
        // and the dot is left for the caller to reject.
        if (i + 1 < n && s_[i] == '.' && is_digit(s_[i + 1])) {
            is_float = true;
            i += 2;
            while (i < n && is_digit(s_[i])) ++i;
        }
        if (i < n && (s_[i] == 'e' || s_[i] == 'E')) {
            // An exponent without digits is not part of the number.
            std::size_t j = i + 1;
            if (j < n && (s_[j] == '+' || s_[j] == '-')) ++j;
            const std::size_t digits = j;
            while (j < n && is_digit(s_[j])) ++j;
            if (j > digits) {
                is_float = true;
                i = j;
            }
        }
        pos_ = i;
        const std::string_view number = s_.substr(start, i - start);
        if (is_float) {
            out = Value(parse_float(number));
        } else {
            // Only a fraction or an exponent makes a float, so "1e2" is a Float and "100" an
            // Integer. Integers keep their source digits, except that "-0" is stored as "0".
            out = Value(Integer{number == "-0" ? std::string("0") : std::string(number)});
        }
    }

    void read_string(std::string& out) {
        const std::size_t begin = pos_;  // the opening quote
        const std::size_t n = s_.size();
        std::size_t i = pos_ + 1;
        for (;;) {
            // Each run of plain bytes is copied in one append, stopping at a quote, a backslash or
            // the end of the text.
            std::size_t run = i;
            while (run < n) {
                const char c = s_[run];
                if (c == '"' || c == '\\') break;
                // Raw bytes below 0x20 must be escaped inside a string.
                if (static_cast<unsigned char>(c) < 0x20) fail(run, "Invalid control character at");
                ++run;
            }
            // Errors about an unclosed string point at its opening quote, not at the end of the
            // text.
            if (run >= n) fail(begin, "Unterminated string starting at");
            out.append(s_.data() + i, run - i);
            if (s_[run] == '"') {
                pos_ = run + 1;
                return;
            }
            // A backslash at `run`.
            if (run + 1 >= n) fail(begin, "Unterminated string starting at");
            const char e = s_[run + 1];
            if (e != 'u') {
                char decoded = 0;
                switch (e) {
                    case '"': decoded = '"'; break;
                    case '\\': decoded = '\\'; break;
                    case '/': decoded = '/'; break;
                    case 'b': decoded = '\b'; break;
                    case 'f': decoded = '\f'; break;
                    case 'n': decoded = '\n'; break;
                    case 'r': decoded = '\r'; break;
                    case 't': decoded = '\t'; break;
                    // Any other escape letter fails at the backslash.
                    default: fail(run, "Invalid \\escape");
                }
                out.push_back(decoded);
                i = run + 2;
                continue;
            }
            // \uXXXX; at least one character must follow the four digits.
            if (run + 6 >= n) fail(run + 1, "Invalid \\uXXXX escape");
            char32_t cp = read_hex4(run + 2, run + 1);
            i = run + 6;
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 6 < n && s_[i] == '\\' && s_[i + 1] == 'u') {
                const char32_t low = read_hex4(i + 2, i + 1);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                }
            }
            // A lone surrogate becomes U+FFFD.
            text::append_utf8(out, cp);
        }
    }

    // The caller has checked that four bytes exist at `at`. A byte that is not a hex digit fails
    // at error_pos, the 'u' of the escape.
    char32_t read_hex4(std::size_t at, std::size_t error_pos) const {
        char32_t cp = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int h = hex_value(s_[at + k]);
            if (h < 0) fail(error_pos, "Invalid \\uXXXX escape");
            cp = (cp << 4) | static_cast<char32_t>(h);
        }
        return cp;
    }

    // Counted before descending, so the limit covers arrays and objects alike; the error points at
    // the opening bracket.
    void enter(std::size_t bracket) {
        if (++depth_ > MAX_DEPTH) fail(bracket, "Maximum nesting depth exceeded");
    }

    void read_array(Value& out) {
        enter(pos_);
        ++pos_;
        Array items;
        skip_space();
        if (pos_ < s_.size() && s_[pos_] == ']') {
            ++pos_;
        } else {
            for (;;) {
                // The element is appended first and then filled in place by read_value.
                items.emplace_back();
                read_value(items.back());
                skip_space();
                if (pos_ < s_.size() && s_[pos_] == ']') {
                    ++pos_;
                    break;
                }
                // A missing comma or the end of the text after an element fails here; a trailing
                // comma before ']' fails on the next pass with "Expecting value".
                if (pos_ >= s_.size() || s_[pos_] != ',') fail(pos_, "Expecting ',' delimiter");
                ++pos_;
                skip_space();
            }
        }
        // Only decremented on success; a failure throws out of the whole read.
        --depth_;
        out = Value(std::move(items));
    }

    void read_object(Value& out) {
        enter(pos_);
        ++pos_;
        Object members;
        skip_space();
        if (pos_ < s_.size() && s_[pos_] == '}') {
            ++pos_;
        } else {
            for (;;) {
                // A trailing comma before '}' also fails here, since a key must follow every
                // comma.
                if (pos_ >= s_.size() || s_[pos_] != '"')
                    fail(pos_, "Expecting property name enclosed in double quotes");
                std::string key;
                read_string(key);
                skip_space();
                if (pos_ >= s_.size() || s_[pos_] != ':') fail(pos_, "Expecting ':' delimiter");
                ++pos_;
                skip_space();
                // The key is appended before its value is read, so the value is built in place
                // inside the object.
                members.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                                     std::forward_as_tuple());
                read_value(members.back().second);
                skip_space();
                if (pos_ < s_.size() && s_[pos_] == '}') {
                    ++pos_;
                    break;
                }
                if (pos_ >= s_.size() || s_[pos_] != ',') fail(pos_, "Expecting ',' delimiter");
                ++pos_;
                skip_space();
            }
        }
        --depth_;
        // Duplicates are merged once the object is complete, so for a repeated key the last value
        // read is the one kept.
        merge_duplicate_keys(members);
        out = Value(std::move(members));
    }

    // Called only for text read_number has already checked, so range is the one error to handle.
    static double parse_float(std::string_view number) {
        double v = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
        (void)end;
        if (ec != std::errc::result_out_of_range) return v;
        // Out of range: an overflow becomes infinity and an underflow zero, as Python's float()
        // does. The magnitude follows from where the first significant digit stands.
        const bool negative = !number.empty() && number.front() == '-';
        long long exponent = 0;
        std::size_t e = number.find_first_of("eE");
        if (e != std::string_view::npos) {
            std::size_t k = e + 1;
            bool neg_exp = false;
            if (k < number.size() && (number[k] == '+' || number[k] == '-')) neg_exp = number[k++] == '-';
            for (; k < number.size(); ++k) {
                // Stops growing past a billion so that a huge exponent cannot overflow; only the
                // sign of the sum below matters.
                if (exponent < 1'000'000'000) exponent = exponent * 10 + (number[k] - '0');
            }
            if (neg_exp) exponent = -exponent;
        } else {
            e = number.size();
        }
        // The mantissa is the number without its sign and exponent, e.g. "0.00012" from
        // "-0.00012e-400".
        const std::string_view mantissa = number.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
        const std::size_t dot = mantissa.find('.');
        const std::size_t int_digits = dot == std::string_view::npos ? mantissa.size() : dot;
        long long magnitude = 0;  // decimal exponent of the first significant digit, plus one
        const std::size_t first = mantissa.find_first_of("123456789");
        if (first != std::string_view::npos) {
            // For "0.00012e-400": int_digits is 1 and the first significant digit is at index 5,
            // so magnitude = -(5-1-1) = -3, and adding -400 gives a negative sum and so 0.0. For
            // "123e400" the magnitude is 3 and the sum 403, giving infinity.
            magnitude = first < int_digits ? static_cast<long long>(int_digits - first)
                                           : -static_cast<long long>(first - int_digits - 1);
        }
        // A positive sum means the value is at least 1 and so overflowed; zero or less means it
        // underflowed.
        const double result = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -result : result;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

// Writing.

constexpr char HEX_DIGITS[] = "0123456789abcdef";

void append_u_escape(std::string& out, unsigned unit) {
    out += "\\u";
    out.push_back(HEX_DIGITS[(unit >> 12) & 0xF]);
    out.push_back(HEX_DIGITS[(unit >> 8) & 0xF]);
    out.push_back(HEX_DIGITS[(unit >> 4) & 0xF]);
    out.push_back(HEX_DIGITS[unit & 0xF]);
}

// Where the first byte at or after `from` that needs a look of its own is (a control character,
// quote, backslash, DEL or non-ASCII byte), or `n`. Sixteen bytes at a time where the machine
// has the instructions, eight otherwise.
std::size_t next_special(const char* p, std::size_t from, std::size_t n) noexcept {
#if defined(__SSE2__)
    while (from + 16 <= n) {
        const int mask = _mm_movemask_epi8(look_bytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from))));
        // The lowest set bit of the mask marks the first flagged byte of the sixteen.
        if (mask != 0) return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        from += 16;
    }
#endif
    while (from + 8 <= n && plain_ascii_word(p + from)) from += 8;
    for (; from < n; ++from)
        if (needs_look(static_cast<unsigned char>(p[from]))) return from;
    return n;
}

void append_string(std::string& out, std::string_view s, bool ensure_ascii) {
    out.push_back('"');
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        // Copy the run of characters that need no escape in one go.
        std::size_t run = i;
        // Without ensure_ascii, the loop runs on past DEL and well-formed multibyte sequences, so
        // they join the copied run. It stops at a byte below 0x7F (a quote, backslash or control
        // character) or at a malformed byte.
        while ((run = next_special(s.data(), run, n)) < n) {
            const auto b = static_cast<unsigned char>(s[run]);
            if (ensure_ascii || b < 0x7F) break;
            if (b == 0x7F) {
                ++run;
                continue;
            }
            // Well-formed sequences are copied as they stand; a real U+FFFD takes three bytes.
            std::size_t next = run;
            if (text::decode_next(s, next) == text::REPLACEMENT_CHARACTER && next - run == 1) break;
            run = next;
        }
        out.append(s.data() + i, run - i);
        i = run;
        if (i >= n) break;
        const auto b = static_cast<unsigned char>(s[i]);
        if (b == 0x7F) {  // reached only when writing ASCII
            append_u_escape(out, b);
            ++i;
            continue;
        }
        if (b >= 0x80) {
            // Malformed bytes in a value built in code come out as U+FFFD.
            const char32_t cp = text::decode_next(s, i);
            if (!ensure_ascii) {
                text::append_utf8(out, cp);
            } else if (cp >= 0x10000) {
                const char32_t v = cp - 0x10000;
                append_u_escape(out, 0xD800 + static_cast<unsigned>(v >> 10));
                append_u_escape(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
            } else {
                append_u_escape(out, static_cast<unsigned>(cp));
            }
            continue;
        }
        switch (b) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default: append_u_escape(out, b); break;
        }
        ++i;
    }
    out.push_back('"');
}

void append_float(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-Infinity" : "Infinity";
        return;
    }
    // The shortest digits that read back to the same double, then laid out as Python's repr.
    char buf[64];
    // Scientific form without a precision yields the shortest digits that read back, e.g.
    // "1.5e+02" for 150. The digits "15" and the exponent 2 are taken from it.
    const char* const end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    const char* p = buf;
    if (*p == '-') {
        out.push_back('-');
        ++p;
    }
    char digits[32];
    std::size_t count = 0;
    // Collects the significant digits without the dot; a double needs at most seventeen of them.
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') digits[count++] = *p;
    }
    int exponent = 0;
    ++p;  // 'e'
    if (p < end && *p == '+') ++p;
    std::from_chars(p, end, exponent);
    const std::string_view d(digits, count);
    // Scientific layout below 1e-4 and from 1e16 up: 1e16 gives "1e+16" and 1.5e-05 gives
    // "1.5e-05", the exponent padded to two digits.
    if (exponent < -4 || exponent >= 16) {
        out.push_back(d[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(d.substr(1));
        }
        out.push_back('e');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out.push_back('0');
        char exp_buf[8];
        out.append(exp_buf, std::to_chars(exp_buf, exp_buf + sizeof exp_buf, magnitude).ptr);
    } else if (exponent >= 0) {
        const auto int_len = static_cast<std::size_t>(exponent) + 1;
        // When the digits end before the decimal point they are padded with zeros and get ".0":
        // 150 gives "150.0", 0.0 gives "0.0", and 12.5 takes the else branch and gives "12.5".
        if (count <= int_len) {
            out.append(d);
            out.append(int_len - count, '0');
            out += ".0";
        } else {
            out.append(d.substr(0, int_len));
            out.push_back('.');
            out.append(d.substr(int_len));
        }
    } else {
        // Small values get leading zeros after "0.": 0.00125 (exponent -3) gives "0." plus two
        // zeros plus "125".
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(d);
    }
}

// Recursive writer in which level is the nesting depth used for indentation. A negative indent
// writes everything on one line, with ", " between items and ": " after keys.
class Writer {
public:
    Writer(std::string& out, const DumpOptions& options) : out_(out), options_(options) {}

    void value(const Value& v, int level) {
        switch (v.type()) {
            case Type::Null: out_ += "null"; break;
            case Type::Bool: out_ += v.as_bool() ? "true" : "false"; break;
            case Type::Integer: out_ += v.as_integer().digits; break;
            case Type::Float: append_float(out_, v.as_double()); break;
            case Type::String: append_string(out_, v.as_string(), options_.ensure_ascii); break;
            case Type::Array: array(v.as_array(), level); break;
            case Type::Object: object(v.as_object(), level); break;
        }
    }

private:
    bool pretty() const noexcept { return options_.indent >= 0; }

    void break_line(int level) {
        out_ += options_.newline;
        // options_.indent spaces per level; an indent of 0 still breaks lines but adds no spaces.
        out_.append(static_cast<std::size_t>(level) * static_cast<std::size_t>(options_.indent), ' ');
    }

    void separator(int level) {
        if (pretty()) {
            out_.push_back(',');
            break_line(level);
        } else {
            out_ += ", ";
        }
    }

    void array(const Array& items, int level) {
        // Empty containers stay "[]" or "{}" even when pretty-printing.
        if (items.empty()) {
            out_ += "[]";
            return;
        }
        out_.push_back('[');
        if (pretty()) break_line(level + 1);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) separator(level + 1);
            value(items[i], level + 1);
        }
        if (pretty()) break_line(level);
        out_.push_back(']');
    }

    void object(const Object& members, int level) {
        if (members.empty()) {
            out_ += "{}";
            return;
        }
        out_.push_back('{');
        if (pretty()) break_line(level + 1);
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0) separator(level + 1);
            // Keys are escaped the same way as string values.
            append_string(out_, members[i].first, options_.ensure_ascii);
            out_ += ": ";
            value(members[i].second, level + 1);
        }
        if (pretty()) break_line(level);
        out_.push_back('}');
    }

    std::string& out_;
    const DumpOptions& options_;
};

}  // namespace

// Absent for floats and for integers outside the int64 range, where from_chars reports out of
// range.
std::optional<std::int64_t> Value::as_int64() const noexcept {
    if (!is_integer()) return std::nullopt;
    const std::string& d = std::get<Integer>(data_).digits;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), v);
    if (ec != std::errc() || end != d.data() + d.size()) return std::nullopt;
    return v;
}

double Value::as_double() const {
    if (is_integer()) {
        const std::string& d = std::get<Integer>(data_).digits;
        double v = 0;
        const auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), v);
        (void)end;
        // An integer too large for a double becomes infinity with its sign.
        if (ec == std::errc::result_out_of_range)
            return (!d.empty() && d.front() == '-') ? -std::numeric_limits<double>::infinity()
                                                    : std::numeric_limits<double>::infinity();
        return v;
    }
    return std::get<double>(data_);
}

// Linear scan comparing keys exactly; nullptr for a value that is not an object and for a missing
// key.
const Value* Value::find(std::string_view key) const noexcept {
    if (!is_object()) return nullptr;
    for (const auto& [k, v] : std::get<Object>(data_)) {
        if (k == key) return &v;
    }
    return nullptr;
}

// A value that is not an object is first replaced by an empty object, discarding its old content.
// An existing key keeps its position and takes the new value.
void Value::set(std::string key, Value v) {
    if (!is_object()) data_ = Object{};
    Object& members = std::get<Object>(data_);
    for (auto& [k, existing] : members) {
        if (k == key) {
            existing = std::move(v);
            return;
        }
    }
    members.emplace_back(std::move(key), std::move(v));
}

std::string ParseError::to_string() const {
    return message + ": line " + std::to_string(line) + " column " + std::to_string(column) + " (char " +
           std::to_string(offset) + ")";
}

ParseResult parse(std::string_view text) {
    ParseResult result;
    // A leading byte order mark is refused before anything else, with the error at the start.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        result.error = make_error(text, 0, "Unexpected UTF-8 BOM (decode using utf-8-sig)");
        return result;
    }
    // Checking UTF-8 first lets Reader copy string bytes as they stand and lets make_error count
    // code points by lead bytes alone.
    if (const std::size_t bad = first_invalid_utf8(text); bad != std::string_view::npos) {
        result.error = make_error(text, bad, "Invalid UTF-8 data");
        return result;
    }
    try {
        Reader reader(text);
        result.value = reader.document();
    } catch (const Failure& f) {
        result.value.reset();
        result.error = make_error(text, f.pos, f.message);
    } catch (const std::bad_alloc&) {
        result.value.reset();
        // An allocation failure anywhere in reading is reported at the start of the text.
        result.error = make_error(text, 0, "Out of memory");
    }
    return result;
}

void append_string_literal(std::string& out, std::string_view s, bool ensure_ascii) {
    append_string(out, s, ensure_ascii);
}

std::string format_float(double v) {
    std::string out;
    append_float(out, v);
    return out;
}

std::string dump(const Value& v, const DumpOptions& options) {
    std::string out;
    Writer(out, options).value(v, 0);
    return out;
}

// A string gives its raw text, without quotes or escapes; any other value gives its JSON text with
// default options.
std::string text_form(const Value& v) {
    if (v.is_string()) return v.as_string();
    return dump(v);
}

}  // namespace relaydesk::json
