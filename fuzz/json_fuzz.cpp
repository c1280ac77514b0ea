// Any bytes: the reader must never crash, and whatever it accepts must survive a write and a
// second read unchanged, in every output form.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/json/json.hpp"
#include "core/text/utf8.hpp"

using namespace relaydesk;

namespace {

// Like ==, but NaN equals NaN and 0.0 differs from -0.0, so the round trip is checked bit for bit.
bool same(const json::Value& a, const json::Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        // Plain == counts 0.0 and -0.0 as equal and NaN as unequal to itself. The sign bit and
        // isnan make both cases strict.
        case json::Type::Float: {
            const double x = a.as_double(), y = b.as_double();
            if (std::isnan(x)) return std::isnan(y);
            return x == y && std::signbit(x) == std::signbit(y);
        }
        case json::Type::Array: {
            const auto& x = a.as_array();
            const auto& y = b.as_array();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!same(x[i], y[i])) return false;
            return true;
        }
        // Pairs are compared by position, so the round trip must also keep the key order. Sizes
        // are checked first so that y[i] stays in range.
        case json::Type::Object: {
            const auto& x = a.as_object();
            const auto& y = b.as_object();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (x[i].first != y[i].first || !same(x[i].second, y[i].second)) return false;
            return true;
        }
        default: return a == b;
    }
}

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const json::ParseResult r = json::parse(input);
    if (!r.ok()) {
        // A rejected input must still carry a message. Its offset may equal the input size, for
        // errors at the end, and its line and column count from 1.
        check(!r.error.message.empty());
        check(r.error.offset <= input.size());
        check(r.error.line >= 1 && r.error.column >= 1);
        return 0;
    }
    // Anything the reader accepts must be valid UTF-8.
    check(text::is_valid_utf8(input));
    // Tests four forms: compact with "\n" and indented by 2 with "\r\n", each with and without
    // ensure_ascii.
    for (const int indent : {-1, 2}) {
        for (const bool ascii : {false, true}) {
            json::DumpOptions options;
            options.indent = indent;
            options.newline = indent < 0 ? "\n" : "\r\n";
            options.ensure_ascii = ascii;
            const std::string written = json::dump(*r.value, options);
            check(text::is_valid_utf8(written));
            const json::ParseResult again = json::parse(written);
            check(again.ok());
            check(same(*again.value, *r.value));
            // Writing the re-read value must give the same text again, so each form is a fixed
            // point.
            check(json::dump(*again.value, options) == written);
        }
    }
    return 0;
}
