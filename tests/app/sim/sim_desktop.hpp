#pragma once
// The simulated desktop: the operating-system side of the application for scenario tests.
#include <cstdint>
#include <optional>
#include <string>

#include "app/ports/desktop.hpp"

namespace relaydesk::sim {

class SimDesktop : public Desktop {
public:
    std::uint32_t clipboard_sequence_number() override { return clipboard_seq; }
    std::optional<std::string> ui_locale() override { return locale; }

    std::uint32_t clipboard_seq = 1;
    std::optional<std::string> locale = "en-US";
};

}  // namespace relaydesk::sim
