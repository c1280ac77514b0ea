#pragma once
// What the program reads of the user's environment at start-up.
#include <optional>
#include <string>

namespace relaydesk {

class Environment {
public:
    virtual ~Environment() = default;

    // Locale name of the user's display language ("ja-JP"), absent when unknown.
    virtual std::optional<std::string> ui_locale() = 0;
};

}  // namespace relaydesk
