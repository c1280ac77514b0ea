/*
 * Fills message templates in a single left-to-right pass: plain characters are copied, doubled
 * braces collapse to one, and each "{name}" takes the value supplied under that name. Any unpaired
 * brace, positional field or missing name makes the whole result absent rather than partly filled.
 * `join_messages` puts several non-empty messages together on one status line.
 */
#include "core/i18n/message_format.hpp"

#include <algorithm>

namespace relaydesk {

namespace {

const TrValue* find_value(std::span<const TrArg> values, std::string_view name) noexcept {
    // Searching from the back makes the later of two values with the same name win.
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        if (it->first == name) return &it->second;
    }
    return nullptr;
}

bool is_number(std::string_view name) noexcept {
    // all_of is true for an empty name, so "{}" is rejected along with "{0}".
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> format_message(std::string_view text, std::span<const TrArg> values) {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return std::nullopt;  // a closing brace with no field
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // Stopping at either brace turns an opening brace inside a field, as in "{a{b}", into a
        // failure.
        const std::size_t close = text.find_first_of("{}", i + 1);
        if (close == std::string_view::npos || text[close] != '}') return std::nullopt;
        const std::string_view name = text.substr(i + 1, close - i - 1);
        // An empty or numbered field asks for a positional value, which messages never get.
        if (is_number(name)) return std::nullopt;
        const TrValue* value = find_value(values, name);
        if (value == nullptr) return std::nullopt;
        // With n supplied as 3, "{n} of {{total}}" becomes "3 of {total}".
        out += value->text();
        i = close + 1;
    }
    return out;
}

std::string join_messages(std::span<const std::string> parts) {
    std::string joined;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        // The separator goes only between non-empty parts: "a", "", "b" gives "a / b".
        if (!joined.empty()) joined += " / ";
        joined += part;
    }
    return joined;
}

}  // namespace relaydesk
