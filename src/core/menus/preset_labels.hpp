#pragma once
// Numbers as the preset menu entries show them. They are formed the same way in every language.
#include <cstdint>
#include <string>

namespace relaydesk::menus {

// Milliseconds as seconds in their shortest decimal form: 0 -> "0", 100 -> "0.1", 1500 -> "1.5",
// 3000 -> "3", 1234 -> "1.234". Negative values keep their sign.
std::string seconds_text(std::int64_t milliseconds);

// A count with a comma between groups of three digits: 1000 -> "1,000", 100000 -> "100,000".
std::string grouped_thousands(std::int64_t value);

}  // namespace relaydesk::menus
