// The process entry: DPI awareness, the single-instance check, the application object on its
// main window, and the event loop.
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/first_run_language.hpp"
#include "app/save_writers.hpp"
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/settings/data_dir.hpp"
#include "core/settings/settings_file.hpp"
#include "win32/common_controls.hpp"
#include "win32/data_folder_lock.hpp"
#include "win32/dpi.hpp"
#include "win32/com_scope.hpp"
#include "win32/main_window.hpp"
#include "win32/running_instance.hpp"
#include "win32/single_instance.hpp"
#include "win32/wide.hpp"
#include "win32/system_dll.hpp"
#include "win32/theme.hpp"
#include "win32/win32_desktop.hpp"
#include "win32/win32_scheduler.hpp"

namespace relaydesk::win32 {

namespace {

std::filesystem::path executable_path() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::filesystem::path> environment_path(const wchar_t* name) {
    const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return std::nullopt;
    std::wstring value(n, L'\0');
    const DWORD got = GetEnvironmentVariableW(name, value.data(), n);
    if (got == 0 || got >= n) return std::nullopt;
    value.resize(got);
    return std::filesystem::path(value);
}

#ifdef RELAYDESK_UPDATE_ENDPOINTS_FROM_ENVIRONMENT
std::optional<std::string> environment_text(const wchar_t* name) {
    const auto value = environment_path(name);
    if (!value || value->empty()) return std::nullopt;
    return to_utf8(value->wstring());
}
#endif

// The update addresses are fixed in the shipped program. Only the end-to-end test build reads
// them from its environment, to reach a local test server.
UpdateEndpoints update_endpoints() {
    UpdateEndpoints endpoints;
#ifdef RELAYDESK_UPDATE_ENDPOINTS_FROM_ENVIRONMENT
    if (auto url = environment_text(L"RELAYDESK_TEST_MANIFEST_URL")) endpoints.manifest_url = std::move(*url);
    if (auto url = environment_text(L"RELAYDESK_TEST_UPDATE_PAGE_URL")) endpoints.page_url = std::move(*url);
#endif
    return endpoints;
}

int run_event_loop(MainWindow& window) {
    MSG msg;
    for (;;) {
        const BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0) return static_cast<int>(msg.wParam);
        if (r == -1) return 1;  // the queue is unusable; end rather than spin
        try {
            if (window.pre_translate(msg)) continue;
        } catch (...) {
            report_current_exception();  // a failing command never ends the event loop
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

#ifdef RELAYDESK_HIGH_CONTRAST_FROM_TEST_KEY
// Wine cannot switch high contrast on, so the end-to-end test build reads the switch from a value
// of its own (HKCU\Software\RelaydeskTest, HighContrast, a DWORD) that a test sets, and announces
// with WM_SETTINGCHANGE as Windows does. Everything after the switch is the shipped code.
bool high_contrast_from_test_key() {
    DWORD value = 0;
    DWORD bytes = sizeof value;
    return RegGetValueW(HKEY_CURRENT_USER, L"Software\\RelaydeskTest", L"HighContrast", RRF_RT_REG_DWORD, nullptr,
                        &value, &bytes) == ERROR_SUCCESS &&
           value != 0;
}
#endif

int run_application(const AppPaths& paths, Win32Desktop& desktop) {
#ifdef RELAYDESK_HIGH_CONTRAST_FROM_TEST_KEY
    set_high_contrast_query(&high_contrast_from_test_key);
#endif
    Win32Scheduler scheduler;
    // Without it the list and tabs fall back to nothing; creating the window then reports.
    init_common_controls(ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES);
    // COM for the whole life of the window: the status line's live-region mark is a COM service.
    const ComScope com;
    MainWindow window;
    if (!window.alive()) return 1;
    set_window_error_report(
        [&window](const std::string& error) {
            window.set_status(tr("status_window_error", {{"error", error}}));
            window.announce_status();
        });
    // Outlives the application object, and finishes the queued saves before it ends. Its wake-up
    // runs on the writer thread: it may only post.
    ThreadedSaveWriter writer([&window] { window.post_wake(); });
    TrellyApp app(AppPorts{window, desktop.ports(), scheduler, &writer}, paths, update_endpoints());
    window.set_events(MainWindowEvents{
        .close_request = [&app] { app._on_close_request(); },
        .unmap = [&app] { app._on_unmap(); },
        .configure = [&app] { app._on_configure(); },
        .wake = [&app] { app._on_wake(); },
        .query_end_session = [&app] { app._on_query_end_session(); },
        .end_session = [&app](bool ending) { app._on_end_session(ending); },
        .show_request = [&app] { app.tray_events().put(TrayEvent::restore); },
    });
    // Runs on the hotkey thread: it may only post.
    app.hotkey_events().set_wake([&window] { window.post_wake(); });
    const int code = run_event_loop(window);
    app.hotkey_events().set_wake({});
    writer.set_wake({});
    scheduler.cancel_all();
    set_window_error_report({});
    return code;
}

}  // namespace

int main() {
    // First of all: every library loaded from here on comes from System32 (or the side-by-side
    // store), never from the program's folder or the current directory.
    restrict_dll_search_to_system32();
    set_dpi_awareness();

    const std::filesystem::path exe = executable_path();
    set_program_dir(exe.parent_path());
    const AppPaths paths{exe, writable_data_dir(exe, DataDirEnvironment{environment_path(L"LOCALAPPDATA"),
                                                                         environment_path(L"USERPROFILE")})};
    Win32Desktop desktop;

    // A refused start reads the settings for its language and writes nothing.
    const auto use_settings_language = [&] {
        const AppSettings settings =
            load_settings(paths.settings_path(), [&desktop] { return first_run_language(desktop.environment); });
        set_language(settings.language);
    };
    SingleInstanceGuard guard = acquire_single_instance();
    if (guard.already_running) {
        use_settings_language();
        // The user gets their window back (also from the notification area), then the warning.
        bring_running_instance_to_front();
        show_already_running_warning();
        guard.close();
        return 0;
    }
    // The mutex covers this session only; the data folder may be in use from another one.
    DataFolderLock folder_lock = DataFolderLock::acquire(paths.data_dir);
    if (folder_lock.status() == DataFolderLock::Status::in_use) {
        use_settings_language();
        show_data_folder_in_use_warning(paths.data_dir);
        guard.close();
        return 0;
    }

    int code = 1;
    try {
        code = run_application(paths, desktop);
    } catch (...) {
        code = 1;
    }
    // The folder first: a start that takes the mutex next must find the folder free.
    folder_lock.release();
    guard.close();
    return code;
}

}  // namespace relaydesk::win32

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return relaydesk::win32::main(); }
