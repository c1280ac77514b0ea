/*
 * Converts text between UTF-8 and UTF-16 with the Win32 code-page functions, and turns Win32 error
 * codes into readable text. Both conversions return an empty string on empty, oversized or
 * unconvertible input instead of failing.
 */
#include "harness/text.hpp"

#include <windows.h>

#include <climits>

namespace relaydesk::e2e {

std::wstring widen(std::string_view utf8) {
    // The Win32 calls take an int length, so longer input is refused rather than truncated.
    if (utf8.empty() || utf8.size() > INT_MAX) return {};
    // The first call, with no buffer, only measures. The length is explicit, so n counts no
    // terminator and the string needs none.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view utf16) {
    if (utf16.empty() || utf16.size() > INT_MAX) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string win32_error_text(unsigned long code) {
    wchar_t* buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text, so the address of the
    // pointer is passed; LocalFree below releases it.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Starting with the bare code keeps a message even when the system has no text for it.
    std::string text = "error " + std::to_string(code);
    if (n && buffer) {
        std::wstring message(buffer, n);
        // System messages end with CR LF and sometimes a space; those are trimmed before ": " is
        // appended.
        while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
            message.pop_back();
        text += ": " + narrow(message);
    }
    if (buffer) LocalFree(buffer);
    return text;
}

}  // namespace relaydesk::e2e
