// Any text through the JSON check: no crash; unshaped or invalid text comes back unchanged;
// the pretty form is itself JSON-shaped and a fixed point of the check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/parsing/json_check.hpp"
#include "core/text/utf8.hpp"

using namespace relaydesk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const JsonCheckResult r = check_and_format_json(input);
    if (!looks_like_json(input) || r.error) {
        if (r.text != input) std::abort();
        if (!looks_like_json(input) && r.error) std::abort();
        return 0;
    }
    if (!looks_like_json(r.text) || !text::is_valid_utf8(r.text)) std::abort();
    const JsonCheckResult again = check_and_format_json(r.text);
    if (again.error || again.text != r.text) std::abort();
    return 0;
}
