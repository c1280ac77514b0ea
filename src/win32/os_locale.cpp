/*
 * Reads the signed-in user's UI language id through kernel32 entry points looked up at run time
 * and turns it into a locale name in UTF-8, returning nothing on any failure or exception.
 */
#include "win32/os_locale.hpp"

#include <windows.h>

#include "win32/system_dll.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

std::optional<std::string> Win32Environment::ui_locale() noexcept {
    try {
        // Loaded once from the system directory; serves for the life of the process.
        static HMODULE kernel = load_system_dll(L"kernel32");
        // A failed load is kept in the static too, so every later call also returns nothing.
        if (kernel == nullptr) return std::nullopt;
        using GetLangFn = LANGID(WINAPI*)();
        using ToNameFn = int(WINAPI*)(LCID, LPWSTR, int, DWORD);
        const auto get_lang = reinterpret_cast<GetLangFn>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "GetUserDefaultUILanguage")));
        const auto to_name =
            reinterpret_cast<ToNameFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "LCIDToLocaleName")));
        if (get_lang == nullptr || to_name == nullptr) return std::nullopt;
        const LANGID lang = get_lang();
        if (lang == 0) return std::nullopt;  // "GetUserDefaultUILanguage returned no UI language"
        wchar_t buffer[85] = {};             // LOCALE_NAME_MAX_LENGTH
        SetLastError(0);
        // A count of zero or less means no name was written; the zeroed buffer keeps the string
        // terminated for to_utf8.
        const int n = to_name(lang, buffer, 85, 0);
        if (n <= 0) return std::nullopt;  // "LCIDToLocaleName failed"
        return to_utf8(buffer);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace relaydesk::win32
