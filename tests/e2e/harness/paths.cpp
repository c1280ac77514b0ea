/*
 * Finds the test programs on disk. e2e_dir is the folder of the running executable, and
 * target_app.exe sits there. built_app_dir prefers the RELAYDESK_E2E_APP_DIR environment variable
 * and otherwise joins e2e_dir with the relative path compiled into the build.
 */
#include "harness/paths.hpp"

#include <windows.h>

#include <string>

#include "harness/text.hpp"

namespace relaydesk::e2e {

std::filesystem::path e2e_dir() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // If the module path cannot be read, the current folder is used instead.
        if (n == 0) return std::filesystem::current_path();
        // A result equal to the buffer size means the path was cut short, so the buffer doubles
        // and the call repeats; for example, 260 grows to 520.
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::filesystem::path(buffer).parent_path();
}

std::filesystem::path built_app_dir() {
    wchar_t value[32768];
    const DWORD n = GetEnvironmentVariableW(L"RELAYDESK_E2E_APP_DIR", value, 32768);
    // A result of 32768 or more is the size the value would need, not a stored value, so the
    // compiled-in path is used.
    if (n > 0 && n < 32768) return std::filesystem::path(std::wstring(value, n));
    return (e2e_dir() / widen(RELAYDESK_E2E_APP_DIR_RELATIVE)).lexically_normal();
}

std::filesystem::path built_app_exe() { return built_app_dir() / L"Relaydesk.exe"; }

std::filesystem::path target_app_exe() { return e2e_dir() / L"target_app.exe"; }

}  // namespace relaydesk::e2e
