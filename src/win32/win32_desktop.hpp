#pragma once
// Operating-system services for the application, on Windows.
#include "app/ports/desktop.hpp"

namespace relaydesk::win32 {

class Win32Desktop : public Desktop {
public:
    std::uint32_t clipboard_sequence_number() override;
    std::optional<std::string> ui_locale() override;
};

}  // namespace relaydesk::win32
