#include "win32/system_dll.hpp"

#include <string>

namespace relaydesk::win32 {

HMODULE load_system_dll(std::wstring_view name) {
    // From the system itself, not from %SystemRoot%: an environment variable is the starting
    // program's to set, and would point the load at any folder.
    std::wstring dir(MAX_PATH, L'\0');
    UINT n = GetSystemDirectoryW(dir.data(), static_cast<UINT>(dir.size()));
    if (n >= dir.size()) {
        dir.resize(n);
        n = GetSystemDirectoryW(dir.data(), static_cast<UINT>(dir.size()));
    }
    if (n == 0 || n >= dir.size()) return nullptr;  // GetLastError says why
    dir.resize(n);
    const std::wstring path = dir + L"\\" + std::wstring(name) + L".dll";
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void restrict_dll_search_to_system32() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");  // always mapped; no search involved
    if (kernel == nullptr) return;
    const auto fn = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (fn != nullptr) fn(LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetDllDirectoryW(L"");  // drop the current directory from the legacy search order too
}

}  // namespace relaydesk::win32
