// Any bytes as a key-combination text: parsing never crashes, fails only with one of its three
// error texts, and an accepted combination formats to a text that parses back to itself.
// The same bytes also drive the row directives and the typing plan.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/send/input_records.hpp"
#include "core/send/key_combo.hpp"
#include "core/send/line_filter.hpp"

using namespace relaydesk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const send::KeyComboParse parsed = send::parse_key_combo(input);
    if (parsed.ok()) {
        if (!parsed.error.empty()) std::abort();
        const auto text = send::format_key_combo(*parsed.combo);
        if (!text) std::abort();  // everything the parser accepts has a canonical text
        const auto again = send::parse_key_combo(*text);
        if (!again.ok() || *again.combo != *parsed.combo) std::abort();
        const auto records = send::key_combo_inputs(parsed.combo->modifiers, parsed.combo->key);
        if (records.size() != 2 * parsed.combo->modifiers.size() + 2) std::abort();
    } else if (!parsed.error.starts_with("Empty key combo: '") && !parsed.error.starts_with("Unknown modifier key: '") &&
               !parsed.error.starts_with("Unknown key: '")) {
        std::abort();
    }

    const std::string_view prefix = input.substr(0, input.size() % 4);
    if (const auto wait = send::parse_wait_directive(input, prefix)) {
        if (!(*wait >= send::MIN_WAIT_SECONDS && *wait <= send::MAX_WAIT_SECONDS)) std::abort();
        if (send::is_wait_for_clipboard_directive(input, prefix)) std::abort();
    }
    if ((send::parse_wait_directive(input, prefix) || send::is_wait_for_clipboard_directive(input, prefix)) &&
        !send::should_skip_line(input, prefix)) {
        std::abort();
    }

    std::size_t units = 0;
    for (const auto& step : send::typing_steps(input, size % 2 == 0)) {
        if (step.records.size() != (step.key_combo ? 4u : 2 * step.units)) std::abort();
        units += step.units;
    }
    if (units != send::utf16_code_units(input).size()) std::abort();
    return 0;
}
