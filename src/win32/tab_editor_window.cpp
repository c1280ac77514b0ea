#include "win32/tab_editor_window.hpp"

#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/key_bindings.hpp"
#include "core/window/edit_dialog_layout.hpp"
#include "win32/dialog_support.hpp"
#include "win32/system_dll.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {
constexpr const wchar_t* TAB_EDITOR_CLASS = L"RelaydeskTabEditor";
constexpr DWORD EDITOR_STYLE = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD EDITOR_EX_STYLE = 0;
constexpr UINT_PTR COUNT_TIMER = 1;
// The count follows the text once typing pauses this long: reading a long text at every key
// would make typing lag.
constexpr UINT COUNT_DELAY_MS = 150;
// RichEdit keeps this many undo steps: far more than anyone undoes, so in practice no limit.
constexpr WPARAM UNDO_STEPS = 1'000'000;

// The RichEdit window class from msftedit.dll in the system directory; null when the library
// cannot be loaded, and the editor falls back to an EDIT control.
const wchar_t* rich_edit_class() {
    static const bool loaded = load_system_dll(L"msftedit") != nullptr;
    return loaded ? MSFTEDIT_CLASS : nullptr;
}

// The fixed-width interface font at the window's DPI.
HFONT make_fixed_font(UINT dpi) {
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(10, static_cast<int>(dpi), 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcscpy_s(lf.lfFaceName, L"Consolas");
    return CreateFontIndirectW(&lf);
}

bool key_down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

std::wstring window_text(HWND window) {
    const int length = window != nullptr ? GetWindowTextLengthW(window) : 0;
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max(0, GetWindowTextW(window, text.data(), length + 1))));
    return text;
}
}  // namespace

void TabEditorWindow::show(const DialogHost& host, const TabEditorTexts& texts, const std::string& text,
                           TabEditorHandlers handlers) {
    if (is_open()) close();
    if (host.owner == nullptr) return;
    // At least 700 x 420, and as large as the main window.
    RECT owner_rect{};
    GetWindowRect(host.owner, &owner_rect);
    const SIZE outer{std::max<LONG>(host.px(700), owner_rect.right - owner_rect.left),
                     std::max<LONG>(host.px(420), owner_rect.bottom - owner_rect.top)};
    const POINT at = position_near_root(host.owner, outer, host.dpi);
    if (!create_dialog(host, {.class_name = TAB_EDITOR_CLASS,
                              .style = EDITOR_STYLE,
                              .ex_style = EDITOR_EX_STYLE,
                              .title = to_wide(texts.title),
                              .at = {at.x, at.y, at.x + outer.cx, at.y + outer.cy},
                              .owner = host.owner}))
        return;
    const HWND window = hwnd();
    font_ = host.font;
    dpi_ = host.dpi;
    handlers_ = std::move(handlers);
    fixed_font_.reset(make_fixed_font(host.dpi));

    prompt_ = create_control(window, {.text = to_wide(texts.prompt), .id = IDC_EDITOR_PROMPT,
                                      .style = SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, .font = font_});
    const wchar_t* rich = rich_edit_class();
    rich_ = rich != nullptr;
    text_ = create_control(window, {.cls = rich_ ? rich : L"EDIT",
                                    .id = IDC_EDITOR_TEXT,
                                    .style = WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                             ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN,
                                    .ex_style = WS_EX_CLIENTEDGE});
    if (text_ != nullptr && rich_) {
        // Plain text with an undo history of its own; set while the control is still empty.
        SendMessageW(text_, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE, 0);
        SendMessageW(text_, EM_SETUNDOLIMIT, UNDO_STEPS, 0);
        SendMessageW(text_, EM_SETTARGETDEVICE, 0, 1);  // no line wrapping
        SendMessageW(text_, EM_SETEVENTMASK, 0, ENM_CHANGE);
        SendMessageW(text_, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);  // the default is 32,767 characters
    } else if (text_ != nullptr) {
        SendMessageW(text_, EM_LIMITTEXT, 0, 0);
    }
    if (text_ != nullptr)
        SendMessageW(text_, WM_SETFONT, reinterpret_cast<WPARAM>(fixed_font_ ? fixed_font_.get() : font_), FALSE);
    count_ = create_control(window, {.text = L"", .id = IDC_EDITOR_COUNT, .style = SS_LEFT | SS_NOPREFIX, .font = font_});
    const std::array<const std::string*, 4> labels{&texts.apply, &texts.apply_close, &texts.close, &texts.reload};
    const std::array<int, 4> ids{IDC_EDITOR_APPLY, IDC_EDITOR_APPLY_CLOSE, IDCANCEL, IDC_EDITOR_RELOAD};
    for (std::size_t n = 0; n < buttons_.size(); ++n) {
        // A button reads "&" as a mnemonic marker: "Apply & Close" shows its "&" as it is.
        std::wstring label;
        for (const wchar_t c : to_wide(*labels[n])) {
            if (c == L'&') label += L'&';
            label += c;
        }
        buttons_[n] = create_control(window, {.cls = L"BUTTON", .text = label, .id = ids[n],
                                              .style = BS_PUSHBUTTON | WS_TABSTOP, .font = font_});
    }
    layout();
    set_text(text);
    show_modeless(text_);
}

void TabEditorWindow::layout() {
    if (!is_open()) return;
    RECT client{};
    if (!GetClientRect(hwnd(), &client)) return;
    layout::TabEditorLayoutInput in;
    in.scale = static_cast<double>(dpi_) / 96.0;
    in.line_height = font_metrics(font_).line_height;
    in.client = {client.right - client.left, client.bottom - client.top};
    for (std::size_t n = 0; n < buttons_.size(); ++n) in.button_text_widths[n] = text_width(font_, window_text(buttons_[n]));
    const layout::TabEditorLayout l = layout::compute_tab_editor_layout(in);
    move_control(prompt_, l.prompt);
    move_control(text_, l.text);
    move_control(count_, l.count);
    for (std::size_t n = 0; n < buttons_.size(); ++n) move_control(buttons_[n], l.buttons[n]);
    min_outer_ = outer_size(l.min_client, EDITOR_STYLE, EDITOR_EX_STYLE, dpi_);
}

void TabEditorWindow::on_dpi_changed(UINT) {
    dpi_ = dpi();
    font_ = current_font(font_);
    min_outer_ = {0, 0};  // measured again by the layout at the new size
}

void TabEditorWindow::raise() {
    if (!is_open()) return;
    if (IsIconic(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
    show_modeless(text_);
}

void TabEditorWindow::set_text(const std::string& text) {
    if (text_ == nullptr) return;
    // CR LF, so the EDIT fallback shows the lines too; RichEdit keeps one break either way.
    const std::wstring source = to_wide(text);
    std::wstring wide;
    wide.reserve(source.size() + source.size() / 16 + 1);
    for (const wchar_t c : source) {
        if (c == L'\n') wide += L'\r';
        wide += c;
    }
    if (!rich_) {
        SetWindowTextW(text_, wide.c_str());
    } else {
        // A long text loads as one batch: no painting, no change notifications and no undo
        // records while it streams in, then one layout and one paint.
        const auto events = SendMessageW(text_, EM_GETEVENTMASK, 0, 0);
        SendMessageW(text_, EM_SETEVENTMASK, 0, 0);
        SendMessageW(text_, WM_SETREDRAW, FALSE, 0);
        SendMessageW(text_, EM_SETUNDOLIMIT, 0, 0);
        if (!stream_in(wide)) {
            SETTEXTEX how{ST_DEFAULT, 1200};
            if (SendMessageW(text_, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how),
                             reinterpret_cast<LPARAM>(wide.c_str())) == 0)
                SetWindowTextW(text_, wide.c_str());
        }
        SendMessageW(text_, EM_SETUNDOLIMIT, UNDO_STEPS, 0);
        SendMessageW(text_, WM_SETREDRAW, TRUE, 0);
        SendMessageW(text_, EM_SETEVENTMASK, 0, events);
        InvalidateRect(text_, nullptr, TRUE);
    }
    SendMessageW(text_, EM_SETSEL, 0, 0);
    SendMessageW(text_, EM_SCROLLCARET, 0, 0);
    reset_history();
}

// Replaces the text area's content by streaming `wide` in large blocks; false when the control
// refused it or stopped early (the caller then sets the text in one message).
bool TabEditorWindow::stream_in(const std::wstring& wide) {
    struct Source {
        const char* data;
        std::size_t size;
        std::size_t at = 0;
    } source{reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t)};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = [](DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) -> DWORD {
        auto& from = *reinterpret_cast<Source*>(cookie);
        // Whole characters only: a block never splits a UTF-16 unit, nor a CR LF pair (the
        // control reads a CR ending one block and the LF starting the next as two breaks).
        const std::size_t room = static_cast<std::size_t>(std::max<LONG>(0, wanted)) & ~std::size_t{1};
        std::size_t n = std::min(room, from.size - from.at);
        const auto unit_before = [&](std::size_t end) {
            wchar_t c;
            std::memcpy(&c, from.data + end - sizeof(wchar_t), sizeof(wchar_t));
            return c;
        };
        if (n > sizeof(wchar_t) && from.at + n < from.size && unit_before(from.at + n) == L'\r') n -= sizeof(wchar_t);
        std::memcpy(buffer, from.data + from.at, n);
        from.at += n;
        *given = static_cast<LONG>(n);
        return 0;
    };
    SendMessageW(text_, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
    return stream.dwError == 0 && source.at == source.size;
}

void TabEditorWindow::reset_history() {
    if (text_ == nullptr) return;
    SendMessageW(text_, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageW(text_, EM_SETMODIFY, FALSE, 0);
}

void TabEditorWindow::set_count(const std::string& label) {
    if (count_ != nullptr) SetWindowTextW(count_, to_wide(label).c_str());
}

std::string TabEditorWindow::text() const {
    if (text_ == nullptr) return {};
    if (rich_) {
        GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
        const LRESULT chars = SendMessageW(text_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
        if (chars >= 0) {
            std::wstring buffer(static_cast<std::size_t>(chars) + 1, L'\0');
            GETTEXTEX how{};
            how.cb = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
            how.flags = GT_DEFAULT;
            how.codepage = 1200;
            const LRESULT got = SendMessageW(text_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&how),
                                             reinterpret_cast<LPARAM>(buffer.data()));
            if (got >= 0) {
                buffer.resize(std::min(static_cast<std::size_t>(got), buffer.size()));
                return to_utf8(buffer);
            }
        }
    }
    return to_utf8(window_text(text_));
}

void TabEditorWindow::refresh_count() {
    if (!is_open() || !handlers_.count_label) return;
    const auto count_label = handlers_.count_label;
    set_count(count_label(text()));
    SendMessageW(text_, EM_SETMODIFY, FALSE, 0);
}

void TabEditorWindow::apply(bool close_after) {
    if (!is_open() || !handlers_.apply) return;
    KillTimer(hwnd(), COUNT_TIMER);
    // A copy: Apply & Close closes this window, which drops the stored handlers.
    const auto on_apply = handlers_.apply;
    on_apply(text(), close_after);
}

void TabEditorWindow::select_all() {
    // Everything selected with the insertion point at the start, scrolled there.
    const int length = GetWindowTextLengthW(text_);
    SendMessageW(text_, EM_SETSEL, static_cast<WPARAM>(std::max(0, length)), 0);
    SendMessageW(text_, WM_VSCROLL, SB_TOP, 0);
    SendMessageW(text_, WM_HSCROLL, SB_LEFT, 0);
    SendMessageW(text_, EM_SCROLLCARET, 0, 0);
}

bool TabEditorWindow::on_key(const MSG& msg) {
    const bool keydown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool ctrl = key_down(VK_CONTROL) && !key_down(VK_MENU);
    // Shift and Caps Lock do not change what these two do.
    if (keydown && ctrl && msg.wParam == 'S') {
        apply(false);
        return true;
    }
    if (msg.hwnd != text_) return false;
    if (keydown && ctrl && msg.wParam == 'A') {
        select_all();
        return true;
    }
    if (keydown && msg.wParam == VK_ESCAPE) return false;  // closes the window
    // Tab is a character of the text (rows may hold tabs); Ctrl+Tab and Ctrl+Shift+Tab leave
    // the text for the buttons, as in any text area that keeps Tab.
    if (keydown && ctrl && msg.wParam == VK_TAB) {
        if (const HWND next = GetNextDlgTabItem(hwnd(), text_, key_down(VK_SHIFT) ? TRUE : FALSE); next != nullptr) {
            SendMessageW(hwnd(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
            SetFocus(next);
        }
        return true;
    }
    // Alt with a button's letter presses it from the text, as from anywhere in a dialog (AltGr,
    // which is Ctrl+Alt, still types its characters).
    if ((msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR || msg.message == WM_SYSKEYUP) &&
        !key_down(VK_CONTROL))
        return false;
    // The application's shortcuts, except undo and redo, which belong to the text.
    if (keydown && msg.wParam != 'Z' && msg.wParam != 'Y' &&
        application_shortcut(KeyPress{.virtual_key = static_cast<int>(msg.wParam),
                                      .ctrl = key_down(VK_CONTROL),
                                      .alt = key_down(VK_MENU),
                                      .shift = key_down(VK_SHIFT)}))
        return false;
    // Everything else is the text area's own, Enter and Tab included.
    MSG copy = msg;
    TranslateMessage(&copy);
    DispatchMessageW(&copy);
    return true;
}

bool TabEditorWindow::on_command(int id, int code, HWND) {
    if (id == IDC_EDITOR_TEXT && code == EN_CHANGE) {
        SetTimer(hwnd(), COUNT_TIMER, COUNT_DELAY_MS, nullptr);
        return true;
    }
    if (code != BN_CLICKED) return false;
    switch (id) {
        case IDC_EDITOR_APPLY: apply(false); return true;
        case IDC_EDITOR_APPLY_CLOSE: apply(true); return true;
        case IDC_EDITOR_RELOAD: {
            const auto reload = handlers_.reload;
            if (reload) reload();
            return true;
        }
        default: return false;
    }
}

LRESULT TabEditorWindow::on_dialog_message(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_TIMER:
            if (wp != COUNT_TIMER) break;
            KillTimer(hwnd(), COUNT_TIMER);
            refresh_count();
            return 0;
        case WM_SIZE:
            layout();
            return 0;
        case WM_GETMINMAXINFO:
            if (min_outer_.cx > 0) reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = {min_outer_.cx, min_outer_.cy};
            return 0;
        case WM_ACTIVATE:
            // Back in the editor by keyboard: the text area, not the first button, gets the keys.
            if (LOWORD(wp) == WA_ACTIVE && text_ != nullptr) SetFocus(text_);
            return 0;
        default:
            break;
    }
    return default_handling(msg, wp, lp);
}

void TabEditorWindow::on_destroyed() {
    DialogWindow::on_destroyed();
    prompt_ = text_ = count_ = nullptr;
    buttons_.fill(nullptr);
    handlers_ = {};
    fixed_font_.reset();  // the text area that used it is gone
}

}  // namespace relaydesk::win32
