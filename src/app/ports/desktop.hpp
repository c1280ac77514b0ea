#pragma once
// Operating-system services the application needs, outside its own window.
#include <cstdint>
#include <optional>
#include <string>

namespace relaydesk {

class Desktop {
public:
    virtual ~Desktop() = default;

    // Clipboard change counter; 0 when unknown.
    virtual std::uint32_t clipboard_sequence_number() = 0;
    // Locale name of the user's display language ("ja-JP"), absent when unknown.
    virtual std::optional<std::string> ui_locale() = 0;
};

}  // namespace relaydesk
