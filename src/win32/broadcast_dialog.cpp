#include "win32/broadcast_dialog.hpp"

#include <algorithm>
#include <utility>

#include "core/window/broadcast_layout.hpp"
#include "win32/dialog_support.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {
constexpr const wchar_t* BROADCAST_CLASS = L"RelaydeskBroadcastDialog";
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD DIALOG_EX_STYLE = WS_EX_DLGMODALFRAME;
constexpr int ID_LIST = 100;
// Posted to the dialog itself, so the delivery starts outside the button's click handling.
constexpr UINT WM_APP_DELIVER = WM_APP + 1;
}  // namespace

void BroadcastDialog::show(const DialogHost& host, const BroadcastDialogTexts& texts,
                           const std::vector<std::string>& titles, OnSend on_send) {
    if (is_open()) close();
    if (host.owner == nullptr) return;
    if (!create_dialog(host, {.class_name = BROADCAST_CLASS,
                              .style = DIALOG_STYLE,
                              .ex_style = DIALOG_EX_STYLE,
                              .title = to_wide(texts.title),
                              .owner = host.owner}))
        return;
    const HWND dialog = hwnd();
    on_send_ = std::move(on_send);
    chosen_.clear();
    send_posted_ = false;

    const HFONT font = host.font;
    const std::wstring prompt = to_wide(texts.prompt);
    const std::wstring send = to_wide(texts.send);
    const std::wstring close_text = to_wide(texts.close);
    // Created first and placed once the list's item height is known; creation order is the Tab
    // order: the list, Send, Close.
    const HWND prompt_label = create_control(dialog, {.text = prompt, .style = SS_LEFT | SS_NOPREFIX, .font = font});
    // Every click toggles an entry; the scroll bar stays visible (greyed) when all titles fit.
    list_ = create_control(
        dialog, {.cls = L"LISTBOX",
                 .id = ID_LIST,
                 .style = LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP,
                 .ex_style = WS_EX_CLIENTEDGE,
                 .font = font});
    for (const std::string& title : titles)
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(title).c_str()));

    const FontMetrics metrics = font_metrics(font);
    layout::BroadcastLayoutInput in;
    in.scale = host.scale();
    in.line_height = metrics.line_height;
    in.average_char_width = metrics.average_char_width;
    const LRESULT item_height = list_ != nullptr ? SendMessageW(list_, LB_GETITEMHEIGHT, 0, 0) : LB_ERR;
    in.item_height = item_height > 0 ? static_cast<int>(item_height) : metrics.line_height;
    in.list_frame_width = system_metric(SM_CXVSCROLL, host.dpi) + 2 * system_metric(SM_CXEDGE, host.dpi);
    in.list_frame_height = 2 * system_metric(SM_CYEDGE, host.dpi);
    in.prompt_width = text_width(font, prompt);
    in.send_text_width = text_width(font, send);
    in.close_text_width = text_width(font, close_text);
    in.entry_count = titles.size();
    const layout::BroadcastLayout l = layout::compute_broadcast_layout(in);

    move_control(prompt_label, l.prompt);
    move_control(list_, l.list);
    create_control(dialog, {.cls = L"BUTTON",
                            .text = send,
                            .id = IDOK,
                            .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
                            .at = l.send,
                            .font = font});
    create_control(dialog, {.cls = L"BUTTON",
                            .text = close_text,
                            .id = IDCANCEL,
                            .style = BS_PUSHBUTTON | WS_TABSTOP,
                            .at = l.close,
                            .font = font});

    const SIZE outer = outer_size(l.client, DIALOG_STYLE, DIALOG_EX_STYLE, host.dpi);
    const POINT at = position_near_root(host.owner, outer, host.dpi);
    SetWindowPos(dialog, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    show_modeless(list_);
}

std::vector<std::size_t> BroadcastDialog::selected_positions() const {
    std::vector<std::size_t> positions;
    if (list_ == nullptr) return positions;
    const LRESULT count = SendMessageW(list_, LB_GETSELCOUNT, 0, 0);
    if (count <= 0) return positions;
    std::vector<int> items(static_cast<std::size_t>(count));
    const LRESULT got = SendMessageW(list_, LB_GETSELITEMS, static_cast<WPARAM>(count),
                                     reinterpret_cast<LPARAM>(items.data()));
    if (got <= 0) return positions;
    items.resize(static_cast<std::size_t>(std::min(got, count)));
    for (const int item : items)
        if (item >= 0) positions.push_back(static_cast<std::size_t>(item));
    std::sort(positions.begin(), positions.end());
    return positions;
}

void BroadcastDialog::request_send() {
    if (!is_open() || send_posted_) return;
    std::vector<std::size_t> positions = selected_positions();
    if (positions.empty()) return;  // nothing chosen: the dialog stays as it is
    chosen_ = std::move(positions);
    send_posted_ = PostMessageW(hwnd(), WM_APP_DELIVER, 0, 0) != FALSE;
    if (!send_posted_) deliver();
}

void BroadcastDialog::deliver() {
    // Everything the delivery needs is taken out first: once the dialog is gone, this object
    // may be reused by a new dialog opened while the delivery pumps messages.
    std::vector<std::size_t> positions = std::move(chosen_);
    OnSend on_send = std::move(on_send_);
    close();
    if (on_send && !positions.empty()) on_send(std::move(positions));
}

LRESULT BroadcastDialog::on_dialog_message(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP_DELIVER) {
        deliver();  // nothing of this object is touched after it
        return 0;
    }
    return default_handling(msg, wp, lp);
}

void BroadcastDialog::on_destroyed() {
    // Closed, or destroyed with its owner: nothing is left to send.
    DialogWindow::on_destroyed();
    list_ = nullptr;
    on_send_ = {};
    chosen_.clear();
    send_posted_ = false;
}

}  // namespace relaydesk::win32
