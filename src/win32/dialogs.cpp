#include "win32/dialogs.hpp"

#include <algorithm>

#include "core/window/dialog_placement.hpp"
#include "win32/ime.hpp"
#include "win32/dialog_support.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {
constexpr const wchar_t* PROMPT_CLASS = L"RelaydeskWidePrompt";
constexpr int ID_ENTRY = 100;

struct PromptState {
    bool done = false;
    bool ok = false;
    HWND entry = nullptr;
    HWND label = nullptr;
    HWND ok_button = nullptr;
    HWND cancel_button = nullptr;
    double scale = 1.0;
    int line = 16;
};

int px(const PromptState& s, int v) { return static_cast<int>(v * s.scale + 0.5); }

void layout_prompt(HWND dialog, PromptState& s) {
    RECT rc{};
    if (!GetClientRect(dialog, &rc)) return;
    const int m = px(s, 12);
    const int width = std::max<int>(0, rc.right - 2 * m);
    const int button_h = s.line + px(s, 10);
    const int button_w = std::max(px(s, 80), s.line * 5);
    MoveWindow(s.label, m, m, width, s.line, TRUE);
    const int entry_y = m + s.line + px(s, 6);
    MoveWindow(s.entry, m, entry_y, width, s.line + px(s, 8), TRUE);
    const int buttons_y = entry_y + s.line + px(s, 8) + px(s, 12);
    MoveWindow(s.cancel_button, rc.right - m - button_w, buttons_y, button_w, button_h, TRUE);
    MoveWindow(s.ok_button, rc.right - m - 2 * button_w - px(s, 6), buttons_y, button_w, button_h, TRUE);
}

int content_height(const PromptState& s) {
    return px(s, 12) + s.line + px(s, 6) + s.line + px(s, 8) + px(s, 12) + s.line + px(s, 10) + px(s, 12);
}

LRESULT CALLBACK prompt_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        auto* s = dialog_state<PromptState>(hwnd, msg, lp);
        if (s == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
        switch (msg) {
            case WM_COMMAND:
                if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
                    s->ok = LOWORD(wp) == IDOK;
                    s->done = true;
                    return 0;
                }
                break;
            case WM_SIZE:
                if (s->entry != nullptr) layout_prompt(hwnd, *s);
                return 0;
            case WM_GETMINMAXINFO: {
                // Resizable in width only, never narrower than 500 pixels.
                auto* info = reinterpret_cast<MINMAXINFO*>(lp);
                RECT r{0, 0, 500, content_height(*s)};
                AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                                   static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
                info->ptMinTrackSize.x = r.right - r.left;
                info->ptMinTrackSize.y = info->ptMaxTrackSize.y = r.bottom - r.top;
                return 0;
            }
            case WM_CLOSE:
                s->ok = false;
                s->done = true;
                return 0;
            default:
                break;
        }
    } catch (...) {
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND child(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style, int id, HFONT font) {
    HWND h = CreateWindowExW(cls == std::wstring(L"EDIT") ? WS_EX_CLIENTEDGE : 0, cls, text.c_str(),
                             WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (h != nullptr && font != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return h;
}
}  // namespace

bool ask_yes_no(HWND owner, const std::string& title, const std::string& message) {
    return MessageBoxW(owner, to_wide(message).c_str(), to_wide(title).c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void show_error(HWND owner, const std::string& title, const std::string& message) {
    MessageBoxW(owner, to_wide(message).c_str(), to_wide(title).c_str(), MB_OK | MB_ICONERROR);
}

std::optional<std::string> ask_wide_text(HWND owner, HFONT font, const std::string& title, const std::string& prompt,
                                         const std::string& initial, const std::string& ok_text,
                                         const std::string& cancel_text, double scale,
                                         const std::function<bool(const MSG&)>& shortcut) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = prompt_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = PROMPT_CLASS;
    RegisterClassExW(&wc);  // a second registration fails harmlessly

    PromptState s;
    s.scale = scale;
    HDC dc = GetDC(owner);
    if (dc != nullptr) {
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW tm{};
        if (GetTextMetricsW(dc, &tm)) s.line = tm.tmHeight;
        SelectObject(dc, old);
        ReleaseDC(owner, dc);
    }
    RECT owner_rc{};
    GetWindowRect(owner, &owner_rc);
    POINT client_origin{0, 0};
    ClientToScreen(owner, &client_origin);
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_POPUP;
    const int width = std::max<int>(500, owner_rc.right - owner_rc.left);
    RECT frame{0, 0, width, content_height(s)};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    const int outer_w = frame.right - frame.left;
    const int outer_h = frame.bottom - frame.top;
    const layout::Point at = layout::centred_prompt_position(
        {client_origin.x, client_origin.y}, owner_rc.right - owner_rc.left, owner_rc.bottom - owner_rc.top, outer_w,
        outer_h);
    HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, PROMPT_CLASS, to_wide(title).c_str(), style, at.x, at.y,
                                  outer_w, outer_h, owner, nullptr, GetModuleHandleW(nullptr), &s);
    if (dialog == nullptr) return std::nullopt;
    s.label = child(dialog, L"STATIC", to_wide(prompt), SS_LEFT | SS_NOPREFIX, -1, font);
    s.entry = create_ime_aware_entry(dialog, to_wide(initial).c_str(), WS_TABSTOP, ID_ENTRY, font);
    s.ok_button = child(dialog, L"BUTTON", to_wide(ok_text), BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, font);
    s.cancel_button = child(dialog, L"BUTTON", to_wide(cancel_text), BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, font);
    layout_prompt(dialog, s);

    EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    SetFocus(s.entry);
    SendMessageW(s.entry, EM_SETSEL, 0, -1);  // all selected, the caret at the end

    MSG msg;
    while (!s.done) {
        const BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the main loop
            break;
        }
        if (r == -1) break;
        if (msg.message == WM_KEYDOWN && (msg.hwnd == dialog || IsChild(dialog, msg.hwnd))) {
            if (msg.wParam == VK_RETURN) {
                s.ok = s.done = true;
                continue;
            }
            if (msg.wParam == VK_ESCAPE) {
                s.done = true;
                continue;
            }
        }
        if (shortcut && shortcut(msg)) continue;
        if (IsDialogMessageW(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    std::optional<std::string> result;
    if (s.ok && IsWindow(s.entry)) {
        const int length = GetWindowTextLengthW(s.entry);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        const int got = GetWindowTextW(s.entry, text.data(), length + 1);
        text.resize(static_cast<std::size_t>(std::max(0, got)));
        result = to_utf8(text);
    }
    EnableWindow(owner, TRUE);
    DestroyWindow(dialog);
    SetActiveWindow(owner);
    return result;
}

}  // namespace relaydesk::win32
