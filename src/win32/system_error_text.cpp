/*
 * Turns a Win32 error code into the system's message text as UTF-8, trimmed of trailing breaks and
 * spaces, with a numbered fallback.
 */
#include "win32/system_error_text.hpp"

#include "win32/wide.hpp"

namespace relaydesk::win32 {

std::string system_error_text(DWORD code) {
    // The system allocates the buffer, so a long sentence is never cut.
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (buffer != nullptr) {
        // n counts the characters written, without the terminator; an allocated buffer must go
        // back through LocalFree.
        text.assign(buffer, n);
        LocalFree(buffer);
    }
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    // Also reached when the text was only breaks and spaces; "Access is denied.\r\n" trims to
    // "Access is denied.".
    if (text.empty()) return "Windows error " + std::to_string(code);
    return to_utf8(text);
}

}  // namespace relaydesk::win32
