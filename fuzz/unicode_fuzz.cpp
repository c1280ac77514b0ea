// Any bytes: the case mappings never crash, always produce well-formed UTF-8, and case folding
// is stable (folding folded text changes nothing).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

using namespace relaydesk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string upper = text::to_upper(input);
    const std::string lower = text::to_lower(input);
    const std::string folded = text::case_fold(input);
    for (const std::string* s : {&upper, &lower, &folded})
        if (!text::is_valid_utf8(*s)) std::abort();
    if (text::case_fold(folded) != folded) std::abort();
    if (text::is_valid_utf8(input) && text::to_lower(lower) != lower) std::abort();
    return 0;
}
