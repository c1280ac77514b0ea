/*
 * Finds the main window of another process that runs this same executable and asks it to show
 * itself. EnumWindows passes each top-level window to the callback, together with a Search holding
 * our own image path. The callback keeps a window only if it has our class name and its process's
 * image path matches ours, ignoring case. The window and its pid come back through the Search. A
 * registered message is then posted to that window, and the caller polls until it is visible and
 * not minimized.
 */
#include "win32/running_instance.hpp"

#include <optional>
#include <string>

#include "win32/control_ids.hpp"
#include "win32/handles.hpp"

namespace relaydesk::win32 {

namespace {

std::optional<std::wstring> process_image_path(HANDLE process) {
    std::wstring path(1024, L'\0');
    // Retries with a buffer four times larger: 1024, then 4096, then 16384 characters.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD size = static_cast<DWORD>(path.size());
        // On success, size comes back as the number of characters written, without the terminator.
        if (QueryFullProcessImageNameW(process, 0, path.data(), &size)) {
            path.resize(size);
            return path;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
        path.resize(path.size() * 4);
    }
    return std::nullopt;
}

std::optional<std::wstring> image_path_of_process(DWORD pid) {
    const UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return std::nullopt;
    return process_image_path(process.get());
}

bool same_path(const std::wstring& a, const std::wstring& b) {
    // TRUE makes the comparison ignore case.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

struct Search {
    std::wstring own_image;
    HWND found = nullptr;
    DWORD pid = 0;
};

// Any program can register a window under our class name; only one whose process runs our very
// executable may be handed the foreground.
BOOL CALLBACK find_own_main_window(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    wchar_t class_name[64] = {};
    if (GetClassNameW(window, class_name, 64) == 0 || std::wstring_view(class_name) != MAIN_WINDOW_CLASS)
        return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // A pid of 0 means the lookup failed. Our own process is skipped so that a window of this
    // instance is never picked.
    if (pid == 0 || pid == GetCurrentProcessId()) return TRUE;
    const auto image = image_path_of_process(pid);
    if (!image || !same_path(*image, search.own_image)) return TRUE;
    search.found = window;
    search.pid = pid;
    // FALSE stops the enumeration at the first match.
    return FALSE;
}

}  // namespace

UINT show_running_window_message() {
    // Registered once per process. The same string gives the same message id in every process, so
    // both copies agree on it.
    static const UINT message = RegisterWindowMessageW(L"Relaydesk.ShowRunningWindow");
    return message;
}

bool bring_running_instance_to_front() {
    const UINT message = show_running_window_message();
    const auto own_image = process_image_path(GetCurrentProcess());
    if (message == 0 || !own_image) return false;
    Search search{*own_image};
    EnumWindows(find_own_main_window, reinterpret_cast<LPARAM>(&search));
    HWND window = search.found;
    if (window == nullptr) return false;
    // The running copy may take the foreground: this start came from the user.
    AllowSetForegroundWindow(search.pid);
    if (!PostMessageW(window, message, 0, 0)) return false;
    // Checks every 20 ms, for about one second in all.
    for (int waited = 0; waited < 1000; waited += 20) {
        if (IsWindowVisible(window) && !IsIconic(window)) return true;
        Sleep(20);
    }
    return false;
}

}  // namespace relaydesk::win32
