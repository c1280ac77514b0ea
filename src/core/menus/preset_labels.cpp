/*
 * Formats signed milliseconds and counts as menu text. Both functions work on the unsigned
 * magnitude and prefix the '-' themselves.
 */
#include "core/menus/preset_labels.hpp"

namespace relaydesk::menus {

namespace {
// Magnitude without overflow for the most negative value.
std::uint64_t magnitude(std::int64_t v) {
    return v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
}
}  // namespace

std::string seconds_text(std::int64_t milliseconds) {
    const std::uint64_t m = magnitude(milliseconds);
    std::string out = milliseconds < 0 ? "-" : "";
    out += std::to_string(m / 1000);
    std::string fraction = std::to_string(m % 1000);
    if (m % 1000 != 0) {
        // Pads the remainder to three digits, then drops trailing zeros: 50 becomes "050" and then
        // "05", so 1050 ms gives "1.05".
        fraction.insert(0, 3 - fraction.size(), '0');
        while (fraction.back() == '0') fraction.pop_back();
        out += "." + fraction;
    }
    return out;
}

std::string grouped_thousands(std::int64_t value) {
    const std::string digits = std::to_string(magnitude(value));
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it; for
        // "1234567" that is before the 2 and the 5, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace relaydesk::menus
