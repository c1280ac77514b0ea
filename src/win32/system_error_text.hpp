#pragma once
// The system's own sentence for a Win32 error code, for status texts.
#include <windows.h>

#include <string>

namespace relaydesk::win32 {

// "Access is denied." for 5; "Windows error 1234" when the system has no text for the code.
std::string system_error_text(DWORD code);

}  // namespace relaydesk::win32
