#include "win32/system_dll.hpp"

#include <string>

namespace relaydesk::win32 {

HMODULE load_system_dll(std::wstring_view name) {
    std::wstring root(MAX_PATH, L'\0');
    DWORD n = GetEnvironmentVariableW(L"SystemRoot", root.data(), static_cast<DWORD>(root.size()));
    if (n >= root.size()) {
        root.resize(n);
        n = GetEnvironmentVariableW(L"SystemRoot", root.data(), static_cast<DWORD>(root.size()));
    }
    if (n == 0 || n >= root.size())
        root = L"C:\\Windows";
    else
        root.resize(n);
    const std::wstring path = root + L"\\System32\\" + std::wstring(name) + L".dll";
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
