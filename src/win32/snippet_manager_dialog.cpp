/*
 * Runs a modeless snippet list window. show creates the window, a list box filled from the given
 * lines and six push buttons, measures them, gets positions from the shared layout computation and
 * places the window near its owner. Enter, double clicks and button clicks go through on_ok or
 * on_command into press, which reads the list's selection and calls the matching handler with its
 * index. set_lines refills the list after a handler changes the snippets. on_destroyed drops the
 * list handle and the handlers, so later set_lines and press calls do nothing.
 */
#include "win32/snippet_manager_dialog.hpp"

#include <array>
#include <utility>

#include "core/window/snippet_manager_layout.hpp"
#include "win32/dialog_support.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {
constexpr const wchar_t* SNIPPET_MANAGER_CLASS = L"RelaydeskSnippetManager";
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD DIALOG_EX_STYLE = WS_EX_DLGMODALFRAME;
constexpr int ID_LIST = 100;
constexpr int ID_INSERT = 101;
constexpr int ID_RENAME = 102;
constexpr int ID_MOVE_UP = 103;
constexpr int ID_MOVE_DOWN = 104;
constexpr int ID_DELETE = 105;

// Redraw is off while the list is emptied and refilled, so a long list is not repainted once per
// item. Turning redraw back on does not repaint by itself, hence the InvalidateRect.
// LB_RESETCONTENT also clears the selection.
void fill(HWND list, const std::vector<std::string>& lines) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // The wide temporary lives until the send returns, and a list box with strings keeps its own
    // copy.
    for (const std::string& line : lines)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(line).c_str()));
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}
}  // namespace

void SnippetManagerDialog::show(const DialogHost& host, const SnippetManagerTexts& texts,
                                const std::vector<std::string>& lines, SnippetManagerHandlers handlers) {
    // A second show only brings the open window forward; its texts, lines and handlers are
    // ignored.
    if (is_open()) {
        raise();
        return;
    }
    if (host.owner == nullptr) return;
    if (!create_dialog(host, {.class_name = SNIPPET_MANAGER_CLASS,
                              .style = DIALOG_STYLE,
                              .ex_style = DIALOG_EX_STYLE,
                              .title = to_wide(texts.title),
                              .owner = host.owner}))
        return;
    const HWND dialog = hwnd();
    // Handlers are stored only once the window exists; a failed create returns before this.
    handlers_ = std::move(handlers);
    const HFONT font = host.font;

    // Creation order is the Tab order: the list, then the buttons top to bottom. No sort: the
    // list's order is the user's.
    list_ = create_control(dialog, {.cls = L"LISTBOX",
                                    .id = ID_LIST,
                                    .style = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                                    .ex_style = WS_EX_CLIENTEDGE,
                                    .font = font});
    fill(list_, lines);

    // The order must match the layout's button slots: button_text_widths[i] and l.buttons[i] use
    // the same index. Close carries IDCANCEL, which on_command does not claim, so it falls through
    // to the base class.
    const std::array<std::pair<int, std::wstring>, layout::SNIPPET_BUTTON_COUNT> buttons{{
        {ID_INSERT, to_wide(texts.insert)},
        {ID_RENAME, to_wide(texts.rename)},
        {ID_MOVE_UP, to_wide(texts.move_up)},
        {ID_MOVE_DOWN, to_wide(texts.move_down)},
        {ID_DELETE, to_wide(texts.remove)},
        {IDCANCEL, to_wide(texts.close)},
    }};
    const FontMetrics metrics = font_metrics(font);
    layout::SnippetManagerLayoutInput in;
    in.scale = host.scale();
    in.line_height = metrics.line_height;
    in.average_char_width = metrics.average_char_width;
    // If the list was not created, or LB_GETITEMHEIGHT gives LB_ERR (-1) or 0, the font's line
    // height stands in. For example, a result of 0 with a line height of 16 gives 16.
    const LRESULT item_height = list_ != nullptr ? SendMessageW(list_, LB_GETITEMHEIGHT, 0, 0) : LB_ERR;
    in.item_height = item_height > 0 ? static_cast<int>(item_height) : metrics.line_height;
    // The list needs room for its vertical scroll bar plus the client edge on both sides. For
    // example, a scroll bar of 17 and an edge of 2 give 21.
    in.list_frame_width = system_metric(SM_CXVSCROLL, host.dpi) + 2 * system_metric(SM_CXEDGE, host.dpi);
    in.list_frame_height = 2 * system_metric(SM_CYEDGE, host.dpi);
    for (std::size_t i = 0; i < buttons.size(); ++i) in.button_text_widths[i] = text_width(font, buttons[i].second);
    const layout::SnippetManagerLayout l = layout::compute_snippet_manager_layout(in);

    move_control(list_, l.list);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        create_control(dialog, {.cls = L"BUTTON",
                                .text = buttons[i].second,
                                .id = buttons[i].first,
                                .style = BS_PUSHBUTTON | WS_TABSTOP,
                                .at = l.buttons[i],
                                .font = font});

    // The layout yields a client size; outer_size turns it into a window size for these styles.
    // The window is sized and placed without activating it or changing its Z order, then shown by
    // show_modeless.
    const SIZE outer = outer_size(l.client, DIALOG_STYLE, DIALOG_EX_STYLE, host.dpi);
    const POINT at = position_near_root(host.owner, outer, host.dpi);
    SetWindowPos(dialog, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    show_modeless(list_);
}

void SnippetManagerDialog::set_lines(const std::vector<std::string>& lines, std::optional<std::size_t> selected) {
    if (list_ == nullptr) return;
    fill(list_, lines);
    // The selection is restored only when it is in range; otherwise -1 clears it. For example,
    // with 3 lines and selected 3, nothing is selected.
    const WPARAM index = selected && *selected < lines.size() ? static_cast<WPARAM>(*selected) : static_cast<WPARAM>(-1);
    SendMessageW(list_, LB_SETCURSEL, index, 0);
}

void SnippetManagerDialog::raise() {
    if (!is_open()) return;
    if (IsIconic(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
    SetForegroundWindow(hwnd());
}

// The member pointer picks which handler runs, so every button shares this one path.
void SnippetManagerDialog::press(std::function<void(std::size_t)> SnippetManagerHandlers::*button) {
    if (list_ == nullptr) return;
    const LRESULT selected = SendMessageW(list_, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR || selected < 0) return;  // every button needs a selected snippet
    // A copy: the handler may ask a question that pumps messages, or refill this very list.
    const std::function<void(std::size_t)> handler = handlers_.*button;
    if (handler) handler(static_cast<std::size_t>(selected));
}

// Every notification from the list is consumed, but only a double click acts. Unknown ids,
// IDCANCEL among them, return false for the base class.
bool SnippetManagerDialog::on_command(int id, int code, HWND) {
    switch (id) {
    case ID_LIST:
        if (code == LBN_DBLCLK) press(&SnippetManagerHandlers::insert);
        return true;
    case ID_INSERT: press(&SnippetManagerHandlers::insert); return true;
    case ID_RENAME: press(&SnippetManagerHandlers::rename); return true;
    case ID_MOVE_UP: press(&SnippetManagerHandlers::move_up); return true;
    case ID_MOVE_DOWN: press(&SnippetManagerHandlers::move_down); return true;
    case ID_DELETE: press(&SnippetManagerHandlers::remove); return true;
    default: return false;
    }
}

void SnippetManagerDialog::on_destroyed() {
    DialogWindow::on_destroyed();
    // With list_ null, set_lines and press return at once. Clearing handlers_ releases whatever
    // the handlers hold.
    list_ = nullptr;
    handlers_ = {};
}

}  // namespace relaydesk::win32
