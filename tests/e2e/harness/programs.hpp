// The two programs the end-to-end tests drive: the real Relaydesk.exe, run from a fresh copy of its
// folder per test, and the target application whose text box receives what Relaydesk sends.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/process.hpp"
#include "harness/temp_folder.hpp"
#include "harness/wait.hpp"

namespace relaydesk::e2e {

inline constexpr wchar_t kMainWindowClass[] = L"RelaydeskMainWindow";
inline constexpr char kMainWindowTitle[] = "Relaydesk";
inline constexpr wchar_t kTargetWindowClass[] = L"RelaydeskE2ETarget";
inline constexpr int kTargetEditId = 100;

struct RelaydeskStart {
    // Files written into the folder before the start (relative path, bytes): settings, state, ...
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> args;
    std::optional<std::string> title = std::string(kMainWindowTitle);  // unset: any title
    Millis window_timeout = 15s;
};

class RelaydeskApp {
public:
    // Creates the temporary folder and copies the built program into it; check ready().
    explicit RelaydeskApp(std::string_view tag);
    // The same with the program (Relaydesk.exe, lang/ and assets beside it) taken from `from`:
    // another build to compare with.
    RelaydeskApp(std::string_view tag, const std::filesystem::path& from);
    ~RelaydeskApp();
    RelaydeskApp(const RelaydeskApp&) = delete;
    RelaydeskApp& operator=(const RelaydeskApp&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    std::filesystem::path exe() const { return folder() / L"Relaydesk.exe"; }
    std::filesystem::path data_path(std::string_view name) const;
    std::optional<std::string> read_data_file(std::string_view name) const;
    bool write_data_file(std::string_view name, std::string_view bytes) const;

    // Launches the copy and waits for its main window (class and title, this process only).
    bool start(const RelaydeskStart& options = {});
    HWND main_window() const { return main_window_; }
    DWORD pid() const { return process_.pid(); }
    Process& process() { return process_; }
    // Closes the main window as the user would and waits for the process to end; its exit code.
    std::optional<DWORD> close(Millis timeout = 10s);
    void kill() { process_.terminate_tree(); }
    // Keeps the folder after the test (also when RELAYDESK_E2E_KEEP=1 is set and the test failed).
    void keep_folder() { folder_.keep(); }

private:
    TempFolder folder_;
    Process process_;
    HWND main_window_ = nullptr;
    bool ready_ = false;
    std::string error_;
};

struct TargetStart {
    std::string title = "Relaydesk E2E target";
    std::string text;                                  // initial text of the box
    std::optional<std::filesystem::path> save_to;      // text written here on close
    std::optional<std::string> ask;                    // Yes/No question shown after start
    bool spawn_child = false;
    std::optional<std::string> window_class;           // register the window under this class name
    std::optional<std::filesystem::path> key_log;      // every key press in the box, one hex code a line
    std::optional<std::filesystem::path> clipboard_log;  // "<text>\t<exclusion formats>" per clipboard change
    std::optional<int> drop_keys_within_ms;            // a character this soon after the previous one is lost
    std::optional<int> paste_read_delay_ms;            // the box reads a paste this much later
    Millis window_timeout = 10s;
};

class TargetApp {
public:
    TargetApp() = default;
    bool start(const TargetStart& options);
    const std::string& error() const { return error_; }
    HWND window() const { return window_; }
    HWND edit() const { return edit_; }
    DWORD pid() const { return process_.pid(); }
    Process& process() { return process_; }

    std::optional<std::string> text() const;
    bool set_text(std::string_view utf8) const;
    bool wait_for_text(std::string_view expected, Millis timeout, std::string* last = nullptr) const;
    // Foreground window and keyboard focus in the text box.
    bool focus(Millis timeout = 3s) const;
    std::optional<DWORD> close(Millis timeout = 5s);

private:
    Process process_;
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
    std::string error_;
};

}  // namespace relaydesk::e2e
