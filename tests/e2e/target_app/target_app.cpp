// A stand-in for the application a user feeds text into: one window with a multi-line text box.
//   target_app.exe --title <title> [--text <initial text>] [--save <file>] [--ask <question>] [--spawn-child]
//                  [--class <window class>] [--key-log <file>] [--clipboard-log <file>]
//                  [--drop-keys-within <ms>] [--paste-read-delay <ms>]
// --save writes the box's text (UTF-8) to the file when the window is closed; --ask shows a Yes/No
// message box once the window is up and puts "answer=<button id>" into the box; --spawn-child starts
// a second target ("<title> child"), for tests of ending a whole process tree. --class registers
// the window under that class name (a terminal's, say); --key-log appends the virtual key of every
// key press in the box to the file, one hexadecimal number a line. --clipboard-log watches the
// clipboard as a clipboard manager would and appends, for every change, a line with its text and
// the letters of the exclusion formats present (E, H, C, V) or "-". --drop-keys-within behaves like
// a remote session that cannot keep up: a typed character whose key event was made less than that
// many milliseconds after the previous character's is lost. --paste-read-delay makes the
// box read the clipboard that many milliseconds after a paste (Ctrl+V) instead of at once, as a
// remote-desktop client does; each paste is read once.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

constexpr wchar_t kDefaultClassName[] = L"RelaydeskE2ETarget";
constexpr int kEditId = 100;
constexpr UINT kAskMessage = WM_APP + 1;
constexpr UINT_PTR kLatePasteTimer = 1;

struct Options {
    std::wstring title = L"Target";
    std::wstring text;
    std::wstring save_path;
    std::wstring question;
    bool spawn_child = false;
    std::wstring class_name = kDefaultClassName;
    std::wstring key_log_path;
    std::wstring clipboard_log_path;
    int drop_keys_within_ms = 0;
    int paste_read_delay_ms = 0;
};

void append_line(const std::wstring& path, const std::string& line) {
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

std::string utf8_of(const std::wstring& text) {
    std::string utf8;
    if (text.empty()) return utf8;
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(n > 0 ? n : 0));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// One line of the clipboard log: the text, a tab, the exclusion formats present.
void log_clipboard(HWND window, const std::wstring& path) {
    bool open = false;
    for (int attempt = 0; attempt < 100 && !open; ++attempt) {
        open = OpenClipboard(window) != FALSE;
        if (!open) Sleep(2);
    }
    if (!open) {
        append_line(path, "<held>\t-\n");
        return;
    }
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = units;
            GlobalUnlock(data);
        }
    }
    std::string markers;
    const std::pair<const wchar_t*, char> formats[] = {{L"ExcludeClipboardContentFromMonitorProcessing", 'E'},
                                                       {L"CanIncludeInClipboardHistory", 'H'},
                                                       {L"CanUploadToCloudClipboard", 'C'},
                                                       {L"Clipboard Viewer Ignore", 'V'}};
    for (const auto& [name, letter] : formats)
        if (IsClipboardFormatAvailable(RegisterClipboardFormatW(name))) markers += letter;
    CloseClipboard();
    append_line(path, utf8_of(text) + "\t" + (markers.empty() ? "-" : markers) + "\n");
}

std::wstring g_key_log_path;
int g_paste_read_delay_ms = 0;
WNDPROC g_edit_proc = nullptr;
int g_drop_keys_within_ms = 0;
bool g_had_key = false;
LONG g_last_key_time = 0;
bool g_drop_char = false;

bool is_modifier(WPARAM vk) {
    switch (vk) {
        case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LSHIFT: case VK_RSHIFT:
        case VK_LCONTROL: case VK_RCONTROL: case VK_LMENU: case VK_RMENU:
            return true;
        default:
            return false;
    }
}

// The box's own procedure: every key press written to the key log first, the character of a
// key pressed too soon after the previous one dropped, and a paste put off when the box reads
// late (the window's timer hands it back).
LRESULT CALLBACK logging_edit_proc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PASTE && g_paste_read_delay_ms > 0) {
        SetTimer(GetParent(edit), kLatePasteTimer, static_cast<UINT>(g_paste_read_delay_ms), nullptr);
        return 0;
    }
    if (!g_key_log_path.empty() && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)) {
        char line[16];
        wsprintfA(line, "%02X\n", static_cast<unsigned>(wparam));
        append_line(g_key_log_path, line);
    }
    if (g_drop_keys_within_ms > 0) {
        if (message == WM_KEYDOWN && !is_modifier(wparam)) {
            // The key event's own time, when it was made: how late the box gets to it (a busy
            // machine) must not count. Its WM_CHAR is stamped when it is translated, so not there.
            const LONG at = GetMessageTime();
            g_drop_char = g_had_key && at - g_last_key_time < g_drop_keys_within_ms;
            g_had_key = true;
            g_last_key_time = at;
        } else if (message == WM_CHAR && g_drop_char) {
            g_drop_char = false;
            return 0;
        }
    }
    return CallWindowProcW(g_edit_proc, edit, message, wparam, lparam);
}

struct Target {
    Options options;
    HWND edit = nullptr;
};

Options parse_options() {
    Options options;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return options;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == L"--title" && has_value) options.title = argv[++i];
        else if (arg == L"--text" && has_value) options.text = argv[++i];
        else if (arg == L"--save" && has_value) options.save_path = argv[++i];
        else if (arg == L"--ask" && has_value) options.question = argv[++i];
        else if (arg == L"--spawn-child") options.spawn_child = true;
        else if (arg == L"--class" && has_value) options.class_name = argv[++i];
        else if (arg == L"--key-log" && has_value) options.key_log_path = argv[++i];
        else if (arg == L"--clipboard-log" && has_value) options.clipboard_log_path = argv[++i];
        else if (arg == L"--drop-keys-within" && has_value) options.drop_keys_within_ms = _wtoi(argv[++i]);
        else if (arg == L"--paste-read-delay" && has_value) options.paste_read_delay_ms = _wtoi(argv[++i]);
    }
    LocalFree(argv);
    return options;
}

std::wstring edit_text(HWND edit) {
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

void save_text(const Target& target) {
    const std::wstring text = edit_text(target.edit);
    std::string utf8;
    if (!text.empty()) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        utf8.resize(static_cast<size_t>(n > 0 ? n : 0));
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
    }
    HANDLE file = CreateFileW(target.options.save_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    CloseHandle(file);
}

void spawn_child(const Options& options) {
    wchar_t exe[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, exe, MAX_PATH)) return;
    std::wstring command = L"\"" + std::wstring(exe) + L"\" --title \"" + options.title + L" child\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* target = reinterpret_cast<Target*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!target) return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
        case WM_CREATE:
            target->edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", target->options.text.c_str(),
                                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                                     0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)),
                                     reinterpret_cast<CREATESTRUCTW*>(lparam)->hInstance, nullptr);
            SendMessageW(target->edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
            if (target->edit && (!target->options.key_log_path.empty() || target->options.drop_keys_within_ms > 0 ||
                                 target->options.paste_read_delay_ms > 0)) {
                g_key_log_path = target->options.key_log_path;
                g_drop_keys_within_ms = target->options.drop_keys_within_ms;
                g_paste_read_delay_ms = target->options.paste_read_delay_ms;
                g_edit_proc = reinterpret_cast<WNDPROC>(
                    SetWindowLongPtrW(target->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(logging_edit_proc)));
            }
            return target->edit ? 0 : -1;
        case WM_TIMER:
            if (wparam != kLatePasteTimer) return DefWindowProcW(window, message, wparam, lparam);
            KillTimer(window, kLatePasteTimer);
            CallWindowProcW(g_edit_proc, target->edit, WM_PASTE, 0, 0);
            return 0;
        case WM_CLIPBOARDUPDATE:
            log_clipboard(window, target->options.clipboard_log_path);
            return 0;
        case WM_SIZE:
            MoveWindow(target->edit, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
            return 0;
        case WM_SETFOCUS:
            SetFocus(target->edit);
            return 0;
        case kAskMessage: {
            const int answer = MessageBoxW(window, target->options.question.c_str(), L"Target question", MB_YESNO | MB_ICONQUESTION);
            SetWindowTextW(target->edit, (L"answer=" + std::to_wstring(answer)).c_str());
            return 0;
        }
        case WM_CLOSE:
            if (!target->options.save_path.empty()) save_text(*target);
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    Target target;
    target.options = parse_options();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = target.options.class_name.c_str();
    if (!RegisterClassExW(&wc)) return 2;
    HWND window = CreateWindowExW(0, target.options.class_name.c_str(), target.options.title.c_str(), WS_OVERLAPPEDWINDOW, 200, 150, 480, 320,
                                  nullptr, nullptr, instance, &target);
    if (!window) return 3;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetForegroundWindow(window);
    if (!target.options.clipboard_log_path.empty() && !AddClipboardFormatListener(window)) return 5;
    if (target.options.spawn_child) spawn_child(target.options);
    if (!target.options.question.empty()) PostMessageW(window, kAskMessage, 0, 0);
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) return 4;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
