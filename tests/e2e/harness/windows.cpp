/*
 * Finds, reads and drives other processes' windows for end-to-end tests. Top-level windows and
 * descendants are first gathered into vectors by the enumeration callbacks, then filtered by
 * process, class, control id, visibility or text. The wait_for_* functions repeat those searches
 * through the polling helpers until a deadline. Every message into a window goes through
 * send_message, whose timeout turns a hung target into a failed call instead of a stuck test.
 * window_text, set_window_text and remote_rect are built on it.
 */
#include "harness/windows.hpp"

#include <cwctype>

#include "harness/text.hpp"

namespace relaydesk::e2e {

namespace {

// Lengths must match first; characters are then compared one by one through towlower.
bool iequals(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

struct TopLevelSearch {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK collect_top_level(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<TopLevelSearch*>(param);
    // A pid of 0 collects every top-level window on the desktop.
    if (search->pid == 0 || process_of(window) == search->pid) search->found.push_back(window);
    // Returning TRUE keeps the enumeration going, so every window is visited.
    return TRUE;
}

BOOL CALLBACK collect_child(HWND window, LPARAM param) {
    // EnumChildWindows also reaches grandchildren, so this lists all descendants, not only direct
    // children.
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

bool matches(HWND window, const WindowQuery& query) {
    if (query.visible_only && !IsWindowVisible(window)) return false;
    if (!query.class_name.empty() && !iequals(class_name_of(window), query.class_name)) return false;
    // The title is compared exactly, in UTF-8. A window that does not answer WM_GETTEXT in time
    // never matches.
    if (query.title) {
        const std::optional<std::string> text = window_text(window);
        if (!text || *text != *query.title) return false;
    }
    return true;
}

}  // namespace

std::vector<HWND> top_level_windows(DWORD pid) {
    TopLevelSearch search{pid, {}};
    EnumWindows(collect_top_level, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND find_window(const WindowQuery& query) {
    // The first match in EnumWindows order is returned, so with several matching windows the
    // topmost in Z order wins.
    for (HWND window : top_level_windows(query.pid))
        if (matches(window, query)) return window;
    return nullptr;
}

HWND wait_for_window(const WindowQuery& query, Millis timeout) {
    return wait_for([&] { return find_window(query); }, timeout);
}

bool wait_for_window_gone(HWND window, Millis timeout) {
    return wait_until([&] { return !IsWindow(window); }, timeout);
}

std::vector<HWND> child_windows(HWND parent) {
    std::vector<HWND> found;
    if (parent) EnumChildWindows(parent, collect_child, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND find_child(HWND parent, std::wstring_view class_name, int control_id, int nth) {
    for (HWND child : child_windows(parent)) {
        if (!class_name.empty() && !iequals(class_name_of(child), class_name)) continue;
        if (control_id != kAnyId && control_id_of(child) != control_id) continue;
        // nth counts matches from zero and is decremented after the test: nth 2 skips two matching
        // children and returns the third.
        if (nth-- == 0) return child;
    }
    return nullptr;
}

HWND wait_for_child(HWND parent, std::wstring_view class_name, int control_id, Millis timeout) {
    return wait_for([&] { return find_child(parent, class_name, control_id); }, timeout);
}

std::wstring class_name_of(HWND window) {
    wchar_t name[256];
    // Class names longer than 255 characters come back cut to that length.
    const int n = GetClassNameW(window, name, 256);
    return n > 0 ? std::wstring(name, static_cast<size_t>(n)) : std::wstring();
}

int control_id_of(HWND window) { return GetDlgCtrlID(window); }

DWORD process_of(HWND window) {
    DWORD pid = 0;
    // pid stays 0 when the window is gone.
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

bool is_visible(HWND window) { return IsWindowVisible(window) != FALSE; }
bool is_enabled(HWND window) { return IsWindowEnabled(window) != FALSE; }

std::optional<LRESULT> send_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG returns at once for a hung window. A failure and a timeout both give
    // nullopt, and the reply is used only on success.
    if (!SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                             static_cast<UINT>(kMessageTimeout.count()), &result))
        return std::nullopt;
    return static_cast<LRESULT>(result);
}

std::optional<RECT> remote_rect(HWND window, UINT message, WPARAM wparam, RECT initial) {
    DWORD pid = 0;
    if (GetWindowThreadProcessId(window, &pid) == 0) return std::nullopt;
    // Only the rights needed to allocate, write and read the RECT in the target process are asked
    // for.
    const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process == nullptr) return std::nullopt;
    std::optional<RECT> out;
    void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote != nullptr) {
        RECT rect = initial;
        SIZE_T done = 0;
        if (WriteProcessMemory(process, remote, &rect, sizeof rect, &done) && done == sizeof rect) {
            // The LPARAM is an address in the target process. It is meaningful only there, which
            // is why the RECT was copied over first.
            const auto ok = send_message(window, message, wparam, reinterpret_cast<LPARAM>(remote));
            // A zero reply means the control reported failure, so the RECT is not read back and
            // the result stays empty.
            if (ok && *ok != 0 && ReadProcessMemory(process, remote, &rect, sizeof rect, &done) && done == sizeof rect)
                out = rect;
        }
        // The remote block is released whatever the message returned.
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return out;
}

std::optional<std::string> caption_text(HWND window) {
    const std::optional<std::string> text = window_text(window);
    if (!text) return std::nullopt;
    std::string shown;
    for (std::size_t i = 0; i < text->size(); ++i) {
        // An '&' is dropped and the character after it kept as is: "&&Save" gives "&Save" and
        // "&Open" gives "Open". A final lone '&' is kept.
        if ((*text)[i] == '&' && i + 1 < text->size()) ++i;
        shown += (*text)[i];
    }
    return shown;
}

std::optional<std::string> window_text(HWND window) {
    if (!IsWindow(window)) return std::nullopt;
    const std::optional<LRESULT> length = send_message(window, WM_GETTEXTLENGTH);
    if (!length) return std::nullopt;
    // The length may grow between the two messages: retry with the reported size until it fits.
    size_t capacity = static_cast<size_t>(*length) + 64;
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::wstring buffer(capacity, L'\0');
        const std::optional<LRESULT> copied =
            send_message(window, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(buffer.data()));
        if (!copied) return std::nullopt;
        // The text fits only if it and its terminator left room to spare. Example: length 10 gives
        // capacity 74, 10 copied, and 11 < 74 returns. A full buffer doubles the capacity to 148,
        // 296 and 592, and after four tries nothing is returned.
        if (static_cast<size_t>(*copied) + 1 < capacity) {
            buffer.resize(static_cast<size_t>(*copied));
            // An empty text gives an empty string, not nullopt.
            return narrow(buffer);
        }
        capacity *= 2;
    }
    return std::nullopt;
}

bool set_window_text(HWND window, std::string_view utf8) {
    const std::wstring text = widen(utf8);
    const std::optional<LRESULT> ok = send_message(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // True only when the window answered and reported success.
    return ok && *ok;
}

bool wait_for_text(HWND window, std::string_view expected, Millis timeout, std::string* last) {
    std::optional<std::string> seen;
    const bool ok = wait_until(
        [&] {
            // seen is refreshed on every poll, so a timeout can report the last text read, or "<no
            // text>" if that read failed.
            seen = window_text(window);
            return seen && *seen == expected;
        },
        timeout);
    if (last) *last = seen.value_or("<no text>");
    return ok;
}

HWND foreground_window() { return GetForegroundWindow(); }

bool bring_to_foreground(HWND window, Millis timeout) {
    if (!IsWindow(window)) return false;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    return wait_until(
        [&] {
            if (GetForegroundWindow() == window) return true;
            // SetForegroundWindow can be refused, so it is retried every 20 ms, and success is
            // judged only by GetForegroundWindow.
            SetForegroundWindow(window);
            return GetForegroundWindow() == window;
        },
        timeout, 20ms);
}

bool wait_for_settled(HWND window, Millis timeout, Millis quiet) {
    RECT last{};
    // The starting rectangle is the baseline. An invalid window fails at once.
    if (!GetWindowRect(window, &last)) return false;
    auto unchanged_since = std::chrono::steady_clock::now();
    return wait_until(
        [&] {
            RECT now{};
            if (!GetWindowRect(window, &now)) return false;
            // Any move or resize resets the quiet clock. With quiet 300 ms and 50 ms polls, about
            // six unchanged polls in a row are needed.
            if (!EqualRect(&now, &last)) {
                last = now;
                unchanged_since = std::chrono::steady_clock::now();
                return false;
            }
            return std::chrono::steady_clock::now() - unchanged_since >= quiet;
        },
        timeout, 50ms);
}

HWND focused_control(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    // GetGUIThreadInfo reports the focus of the window's thread, not of the window itself. It
    // gives nullptr when that thread has none.
    if (!thread || !GetGUIThreadInfo(thread, &info)) return nullptr;
    return info.hwndFocus;
}

bool wait_for_focus(HWND control, Millis timeout) {
    // The focus is read from the thread of the control's root window, or of the control itself
    // when it has no root.
    HWND top = GetAncestor(control, GA_ROOT);
    return wait_until([&] { return focused_control(top ? top : control) == control; }, timeout);
}

// The message is only queued. True does not mean the window has closed.
bool post_close(HWND window) { return PostMessageW(window, WM_CLOSE, 0, 0) != FALSE; }

}  // namespace relaydesk::e2e
