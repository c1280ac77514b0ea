#include "win32/key_combo_dialog.hpp"

#include <imm.h>

#include <algorithm>
#include <array>

#include "core/send/key_capture.hpp"
#include "core/window/dialog_placement.hpp"
#include "win32/handles.hpp"
#include "win32/dialog_support.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {

constexpr const wchar_t* DIALOG_CLASS = L"RelaydeskKeyComboDialog";
constexpr COLORREF HINT_COLOUR = RGB(0x88, 0x88, 0x88);
constexpr int DISPLAY_POINT_SIZE = 11;
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD DIALOG_EX_STYLE = WS_EX_DLGMODALFRAME;

struct DialogState {
    explicit DialogState(send::KeyCapture c) : capture(std::move(c)) {}
    send::KeyCapture capture;
    HWND display = nullptr;
    HWND hint = nullptr;
    HWND ok = nullptr;
    bool done = false;
    bool accepted = false;
};

// Pixel sizes of the dialog's parts, all DPI-scaled.
struct Layout {
    int margin = 16;
    int content_width = 0;
    int prompt_height = 0;
    int display_height = 0;
    int hint_height = 0;
    int button_width = 0;
    int button_height = 0;

    int prompt_y() const { return margin; }
    int display_y() const { return prompt_y() + prompt_height + gap_prompt; }
    int hint_y() const { return display_y() + display_height + gap_display; }
    int buttons_y() const { return hint_y() + hint_height + gap_hint; }
    int client_width() const { return content_width + 2 * margin; }
    int client_height() const { return buttons_y() + button_height + margin; }

    int gap_prompt = 6;
    int gap_display = 4;
    int gap_hint = 12;
    int gap_buttons = 6;
};

int px(double scale, int v) { return static_cast<int>(v * scale + 0.5); }

SIZE text_size(HDC dc, HFONT font, const std::wstring& text, int wrap_width) {
    const HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, wrap_width, 0};
    const UINT flags = DT_CALCRECT | DT_NOPREFIX | (wrap_width > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &r, flags);
    SelectObject(dc, old);
    return {r.right - r.left, r.bottom - r.top};
}

Layout measure(HFONT font, HFONT bold, double scale, const std::wstring& prompt, const std::wstring& hint,
               const std::wstring& ok, const std::wstring& cancel) {
    Layout l;
    l.margin = px(scale, 16);
    l.gap_prompt = px(scale, 6);
    l.gap_display = px(scale, 4);
    l.gap_hint = px(scale, 12);
    l.gap_buttons = px(scale, 6);
    HDC dc = GetDC(nullptr);
    if (dc == nullptr) {
        l.content_width = px(scale, 360);
        l.prompt_height = l.hint_height = px(scale, 16) * 2;
        l.display_height = px(scale, 32);
        l.button_width = px(scale, 80);
        l.button_height = px(scale, 26);
        return l;
    }
    const int line = text_size(dc, font, L"Ag", 0).cy;
    l.button_height = line + px(scale, 10);
    const int button_text = std::max(text_size(dc, font, ok, 0).cx, text_size(dc, font, cancel, 0).cx);
    l.button_width = std::max({px(scale, 80), line * 5, button_text + px(scale, 20)});
    // As wide as the prompt needs on one line, within bounds; a longer prompt wraps.
    const int prompt_natural = text_size(dc, font, prompt, 0).cx;
    const int hint_natural = text_size(dc, font, hint, 0).cx;
    l.content_width = std::clamp(std::max(prompt_natural, hint_natural), px(scale, 300), px(scale, 480));
    l.content_width = std::max(l.content_width, 2 * l.button_width + l.gap_buttons);
    l.prompt_height = text_size(dc, font, prompt, l.content_width).cy;
    // Room for a hint that grows into two lines ("Invalid key combo: ..." in a long language).
    l.hint_height = std::max<int>(text_size(dc, font, hint, l.content_width).cy, 2 * line);
    l.display_height = text_size(dc, bold, L"Ctrl+Alt+Shift+W", 0).cy + 2 * px(scale, 6) + 2;
    ReleaseDC(nullptr, dc);
    return l;
}

UniqueFont make_display_font(HFONT base, double scale) {
    LOGFONTW lf{};
    if (base == nullptr || GetObjectW(base, sizeof lf, &lf) == 0) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) lf = metrics.lfMessageFont;
    }
    lf.lfHeight = -MulDiv(DISPLAY_POINT_SIZE, static_cast<int>(96.0 * scale + 0.5), 72);
    lf.lfWidth = 0;
    lf.lfWeight = FW_BOLD;
    return UniqueFont(CreateFontIndirectW(&lf));
}

// Where the dialog opens: near the owner's client area, kept on the owner's monitor.
POINT placement(HWND owner, int outer_w, int outer_h) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    const layout::Point at = layout::near_root_position({origin.x, origin.y});
    POINT p{at.x, at.y};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &info)) {
        const RECT& work = info.rcWork;
        p.x = std::max<LONG>(work.left, std::min<LONG>(p.x, work.right - outer_w));
        p.y = std::max<LONG>(work.top, std::min<LONG>(p.y, work.bottom - outer_h));
    }
    return p;
}

void set_text_if_changed(HWND control, const std::string& text) {
    const std::wstring wanted = to_wide(text);
    const int length = GetWindowTextLengthW(control);
    std::wstring current(static_cast<std::size_t>(std::max(0, length)) + 1, L'\0');
    GetWindowTextW(control, current.data(), length + 1);
    current.resize(current.find(L'\0'));
    if (current != wanted) SetWindowTextW(control, wanted.c_str());
}

void show_state(const DialogState& s) {
    set_text_if_changed(s.display, s.capture.display());
    set_text_if_changed(s.hint, s.capture.hint());
    EnableWindow(s.ok, s.capture.ok_enabled() ? TRUE : FALSE);
}

// The character a key types when only Shift and Caps Lock count, so Ctrl+Alt+C gives "c".
std::string typed_text(const MSG& msg) {
    std::array<BYTE, 256> state{};
    if ((GetKeyState(VK_SHIFT) & 0x8000) != 0) state[VK_SHIFT] = 0x80;
    if ((GetKeyState(VK_CAPITAL) & 0x0001) != 0) state[VK_CAPITAL] = 0x01;
    const UINT vk = static_cast<UINT>(msg.wParam);
    const UINT scan = (static_cast<UINT>(msg.lParam) >> 16) & 0xFFu;
    const HKL layout = GetKeyboardLayout(0);
    constexpr UINT KEEP_KEYBOARD_STATE = 0x4;  // where supported, a dead key stays untouched
    std::array<wchar_t, 8> buffer{};
    int n = ToUnicodeEx(vk, scan, state.data(), buffer.data(), static_cast<int>(buffer.size()), KEEP_KEYBOARD_STATE,
                        layout);
    if (n < 0) {
        // A dead key: its own character is in the buffer. Translate once more so the pending
        // accent does not leak into the next key typed anywhere.
        std::array<wchar_t, 8> flush{};
        ToUnicodeEx(vk, scan, state.data(), flush.data(), static_cast<int>(flush.size()), KEEP_KEYBOARD_STATE,
                    layout);
        n = 1;
    }
    if (n <= 0) return {};
    return to_utf8(std::wstring_view(buffer.data(), static_cast<std::size_t>(std::min<int>(n, buffer.size()))));
}

LRESULT CALLBACK dialog_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        auto* s = dialog_state<DialogState>(hwnd, msg, lp);
        if (s == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
        switch (msg) {
            case WM_COMMAND:
                if (LOWORD(wp) == IDOK && s->capture.ok_enabled()) {
                    s->accepted = true;
                    s->done = true;
                    return 0;
                }
                if (LOWORD(wp) == IDCANCEL) {
                    s->done = true;
                    return 0;
                }
                break;
            case WM_CTLCOLORSTATIC:
                if (reinterpret_cast<HWND>(lp) == s->hint) {
                    const auto dc = reinterpret_cast<HDC>(wp);
                    SetTextColor(dc, HINT_COLOUR);
                    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
                }
                break;
            case WM_ACTIVATE:
                // Releases happening elsewhere are never seen: start over with nothing held.
                if (LOWORD(wp) == WA_INACTIVE) s->capture.release_all();
                break;
            case WM_CLOSE:
                s->done = true;
                return 0;
            default:
                break;
        }
    } catch (...) {
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND make_child(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style, DWORD ex_style, int id,
                HFONT font, RECT r) {
    HWND h = CreateWindowExW(ex_style, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (h != nullptr && font != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return h;
}

bool is_keyboard_message(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_DEADCHAR:
        case WM_SYSDEADCHAR:
            return true;
        default:
            return false;
    }
}

// Every key is used here and goes nowhere else: no button, menu or shortcut sees it.
void handle_key(DialogState& s, const MSG& msg) {
    const auto vk = static_cast<std::uint16_t>(msg.wParam);
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        if (s.capture.key_down(vk, typed_text(msg)) == send::KeyCapture::Outcome::cancel) {
            s.accepted = false;
            s.done = true;
            return;
        }
        show_state(s);
    } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        s.capture.key_up(vk);
    }
}

}  // namespace

std::optional<std::string> capture_key_combo_dialog(
    HWND owner, HFONT font, double scale, const KeyComboDialogTexts& texts,
    const std::function<std::optional<std::string>(const std::string&)>& check) {
    if (owner == nullptr) return std::nullopt;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = dialog_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = DIALOG_CLASS;
    RegisterClassExW(&wc);  // a second registration fails harmlessly

    const std::wstring prompt = to_wide(texts.prompt);
    const std::wstring hint = to_wide(texts.hint);
    const std::wstring ok = to_wide(texts.ok);
    const std::wstring cancel = to_wide(texts.cancel);
    const UniqueFont bold = make_display_font(font, scale);
    const HFONT display_font = bold ? bold.get() : font;
    const Layout l = measure(font, display_font, scale, prompt, hint, ok, cancel);

    RECT frame{0, 0, l.client_width(), l.client_height()};
    AdjustWindowRectEx(&frame, DIALOG_STYLE, FALSE, DIALOG_EX_STYLE);
    const int outer_w = frame.right - frame.left;
    const int outer_h = frame.bottom - frame.top;
    const POINT at = placement(owner, outer_w, outer_h);

    DialogState s(send::KeyCapture(texts.hint, check));
    UniqueWindow dialog(CreateWindowExW(DIALOG_EX_STYLE, DIALOG_CLASS, to_wide(texts.title).c_str(), DIALOG_STYLE,
                                        at.x, at.y, outer_w, outer_h, owner, nullptr, GetModuleHandleW(nullptr), &s));
    if (!dialog) return std::nullopt;
    const HWND d = dialog.get();
    const int m = l.margin;
    const int w = l.content_width;
    make_child(d, L"STATIC", prompt, SS_LEFT | SS_NOPREFIX, 0, -1, font,
               {m, l.prompt_y(), m + w, l.prompt_y() + l.prompt_height});
    s.display = make_child(d, L"STATIC", L"", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX | SS_SUNKEN, 0, -1,
                           display_font, {m, l.display_y(), m + w, l.display_y() + l.display_height});
    s.hint = make_child(d, L"STATIC", hint, SS_CENTER | SS_NOPREFIX, 0, -1, font,
                        {m, l.hint_y(), m + w, l.hint_y() + l.hint_height});
    const int buttons_left = m + (w - 2 * l.button_width - l.gap_buttons) / 2;
    s.ok = make_child(d, L"BUTTON", ok, BS_PUSHBUTTON | WS_DISABLED, 0, IDOK, font,
                      {buttons_left, l.buttons_y(), buttons_left + l.button_width, l.buttons_y() + l.button_height});
    const int cancel_left = buttons_left + l.button_width + l.gap_buttons;
    make_child(d, L"BUTTON", cancel, BS_PUSHBUTTON, 0, IDCANCEL, font,
               {cancel_left, l.buttons_y(), cancel_left + l.button_width, l.buttons_y() + l.button_height});
    // Keys are read as keys: an input method would swallow them into a composition.
    ImmAssociateContext(d, nullptr);

    EnableWindow(owner, FALSE);
    ShowWindow(d, SW_SHOW);
    SetForegroundWindow(d);
    SetFocus(d);

    MSG msg;
    while (!s.done) {
        const BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the main loop
            break;
        }
        if (r == -1) break;
        if (is_keyboard_message(msg.message) && (msg.hwnd == d || IsChild(d, msg.hwnd))) {
            try {
                handle_key(s, msg);
            } catch (...) {
                // A failed key event leaves the dialog as it was.
            }
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    std::optional<std::string> result = s.accepted ? s.capture.result() : std::nullopt;
    // Enable the owner before the dialog goes, so activation returns to it and not elsewhere.
    EnableWindow(owner, TRUE);
    dialog.reset();
    SetActiveWindow(owner);
    return result;
}

}  // namespace relaydesk::win32
