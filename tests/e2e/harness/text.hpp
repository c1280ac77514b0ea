// UTF-8 <-> UTF-16 at the Win32 boundary of the test programs.
#pragma once

#include <string>
#include <string_view>

namespace relaydesk::e2e {

std::wstring widen(std::string_view utf8);
// Lone surrogates become U+FFFD.
std::string narrow(std::wstring_view utf16);
// Win32 error code as text, for failure messages.
std::string win32_error_text(unsigned long code);

}  // namespace relaydesk::e2e
