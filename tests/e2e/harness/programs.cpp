/*
 * Drives the two programs the tests use. RelaydeskApp copies a Relaydesk build into its own
 * TempFolder at construction. Its start writes the requested data files into the copy, launches it
 * there and waits for its main window; any failed step leaves the reason in error_. TargetApp
 * turns TargetStart into the target program's command line, launches it and finds its window and
 * text box, which text, set_text, wait_for_text and focus then work on. Both close by posting a
 * close message to their window and waiting for the exit code.
 */
#include "harness/programs.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/files.hpp"
#include "harness/paths.hpp"
#include "harness/text.hpp"
#include "harness/windows.hpp"

namespace relaydesk::e2e {

namespace {

// Any non-empty value other than "0" turns keeping on, e.g. "1" or "yes"; unset, empty or "0"
// leaves it off.
bool keep_failed_folders() {
    const char* value = std::getenv("RELAYDESK_E2E_KEEP");
    return value && *value && std::string_view(value) != "0";
}

// relative_path drops any root or drive, so a name like "/settings.json" still lands inside base
// instead of replacing it.
std::filesystem::path relative_to(const std::filesystem::path& base, std::string_view name) {
    return base / std::filesystem::path(widen(name)).relative_path();
}

}  // namespace

RelaydeskApp::RelaydeskApp(std::string_view tag) : RelaydeskApp(tag, built_app_dir()) {}

// Each check stops at the first failure, leaving ready_ false and the reason in error_; start then
// refuses to run.
RelaydeskApp::RelaydeskApp(std::string_view tag, const std::filesystem::path& from) : folder_(tag) {
    if (!folder_.valid()) {
        error_ = "cannot create a temporary folder";
        return;
    }
    if (!std::filesystem::exists(from / L"Relaydesk.exe")) {
        error_ = "Relaydesk.exe not found in " + narrow(from.wstring());
        return;
    }
    if (!copy_app_folder(from, folder_.path())) {
        error_ = "cannot copy " + narrow(from.wstring()) + " to " + narrow(folder_.path().wstring());
        return;
    }
    ready_ = true;
}

RelaydeskApp::~RelaydeskApp() {
    // Ending the process before the members are destroyed releases its files before folder_ tries
    // to remove the copy.
    if (process_.running()) process_.terminate_tree();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // current_test_info is null outside a running test, and then the folder is removed as usual.
    if (test && test->result()->Failed() && keep_failed_folders()) {
        folder_.keep();
        std::fprintf(stderr, "[e2e] kept %s\n", narrow(folder_.path().wstring()).c_str());
    }
}

std::filesystem::path RelaydeskApp::data_path(std::string_view name) const { return relative_to(folder(), name); }

std::optional<std::string> RelaydeskApp::read_data_file(std::string_view name) const {
    return read_file(data_path(name));
}

bool RelaydeskApp::write_data_file(std::string_view name, std::string_view bytes) const {
    return write_file(data_path(name), bytes);
}

bool RelaydeskApp::start(const RelaydeskStart& options) {
    if (!ready_) return false;
    // Files are written before launch so the program finds them at startup; the first write that
    // fails stops the start.
    for (const auto& [name, bytes] : options.files) {
        if (!write_data_file(name, bytes)) {
            error_ = "cannot write " + name;
            return false;
        }
    }
    // The copy runs with its own folder as working directory, and a failed launch writes its
    // reason straight into error_.
    process_ = Process::launch(LaunchOptions{exe(), options.args, folder()}, &error_);
    if (!process_.valid()) return false;
    main_window_ = wait_for_window(WindowQuery{process_.pid(), kMainWindowClass, options.title, true},
                                   options.window_timeout);
    if (!main_window_) {
        // The message tells a program still running without a window apart from one that has
        // already exited.
        error_ = process_.running() ? "no main window within the time limit"
                                    : "Relaydesk.exe ended before showing its main window";
        return false;
    }
    return true;
}

std::optional<DWORD> RelaydeskApp::close(Millis timeout) {
    // Already ended: the exit code comes back at once with nothing posted; a never-started process
    // gives nullopt.
    if (!process_.running()) return process_.wait_for_exit(0ms);
    // The close is posted only while the window still exists; otherwise this just waits, giving
    // nullopt if the process outlives timeout.
    if (main_window_ && IsWindow(main_window_)) post_close(main_window_);
    return process_.wait_for_exit(timeout);
}

// --title is always passed; each optional setting adds its flag and value only when set, e.g.
// drop_keys_within_ms = 30 adds "--drop-keys-within" "30".
bool TargetApp::start(const TargetStart& options) {
    std::vector<std::string> args{"--title", options.title};
    if (!options.text.empty()) args.insert(args.end(), {"--text", options.text});
    if (options.save_to) args.insert(args.end(), {"--save", narrow(options.save_to->wstring())});
    if (options.ask) args.insert(args.end(), {"--ask", *options.ask});
    if (options.spawn_child) args.emplace_back("--spawn-child");
    if (options.window_class) args.insert(args.end(), {"--class", *options.window_class});
    if (options.key_log) args.insert(args.end(), {"--key-log", narrow(options.key_log->wstring())});
    if (options.clipboard_log) args.insert(args.end(), {"--clipboard-log", narrow(options.clipboard_log->wstring())});
    if (options.drop_keys_within_ms)
        args.insert(args.end(), {"--drop-keys-within", std::to_string(*options.drop_keys_within_ms)});
    if (options.paste_read_delay_ms)
        args.insert(args.end(), {"--paste-read-delay", std::to_string(*options.paste_read_delay_ms)});
    // An empty working directory makes launch run the target in its exe's folder.
    process_ = Process::launch(LaunchOptions{target_app_exe(), args, {}}, &error_);
    if (!process_.valid()) return false;
    // The window is looked up under the class name passed with --class, or under the default class
    // when none was given.
    const std::wstring window_class =
        options.window_class ? widen(*options.window_class) : std::wstring(kTargetWindowClass);
    window_ = wait_for_window(WindowQuery{process_.pid(), window_class, options.title, true}, options.window_timeout);
    if (!window_) {
        error_ = "no target window within the time limit";
        return false;
    }
    // The text box is found by class Edit and control id kTargetEditId; the text and focus methods
    // below all act on it.
    edit_ = find_child(window_, L"Edit", kTargetEditId);
    if (!edit_) {
        error_ = "the target window has no text box";
        return false;
    }
    return true;
}

std::optional<std::string> TargetApp::text() const { return window_text(edit_); }

bool TargetApp::set_text(std::string_view utf8) const { return set_window_text(edit_, utf8); }

bool TargetApp::wait_for_text(std::string_view expected, Millis timeout, std::string* last) const {
    return e2e::wait_for_text(edit_, expected, timeout, last);
}

// Foreground comes first, and each step gets the full timeout, so the call can take up to twice
// timeout.
bool TargetApp::focus(Millis timeout) const {
    return bring_to_foreground(window_, timeout) && wait_for_focus(edit_, timeout);
}

std::optional<DWORD> TargetApp::close(Millis timeout) {
    if (!process_.running()) return process_.wait_for_exit(0ms);
    // Unlike RelaydeskApp::close, the close is posted without checking that the window still
    // exists.
    post_close(window_);
    return process_.wait_for_exit(timeout);
}

}  // namespace relaydesk::e2e
