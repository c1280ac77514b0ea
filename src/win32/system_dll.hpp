#pragma once
// Windows system libraries are loaded by absolute path from the system directory, never through
// the library search path, so a same-named library beside the program is never picked up.
#include <windows.h>

#include <string_view>

namespace relaydesk::win32 {

// "user32" -> <system directory>\user32.dll, the folder GetSystemDirectoryW names (System32).
// Null on failure; the caller reads GetLastError at once.
HMODULE load_system_dll(std::wstring_view name);

// Restricts the process's default library search to the system directory.
void restrict_dll_search_to_system32();

// A function of a system library, or null.
template <typename Fn>
Fn system_function(std::wstring_view dll, const char* name) {
    HMODULE module = load_system_dll(dll);
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace relaydesk::win32
