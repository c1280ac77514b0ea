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

BroadcastDialog::~BroadcastDialog() {
    if (hwnd_ != nullptr) close();
}

void BroadcastDialog::show(HWND owner, HFONT font, double scale, const BroadcastDialogTexts& texts,
                           const std::vector<std::string>& titles, OnSend on_send) {
    if (hwnd_ != nullptr) close();
    if (owner == nullptr) return;
    register_dialog_class(BROADCAST_CLASS, &BroadcastDialog::window_proc);

    HWND dialog = CreateWindowExW(DIALOG_EX_STYLE, BROADCAST_CLASS, to_wide(texts.title).c_str(), DIALOG_STYLE, 0,
                                  0, 0, 0, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (dialog == nullptr) return;
    hwnd_ = dialog;
    owner_ = owner;
    on_send_ = std::move(on_send);
    chosen_.clear();
    send_posted_ = false;

    const std::wstring prompt = to_wide(texts.prompt);
    const std::wstring send = to_wide(texts.send);
    const std::wstring close_text = to_wide(texts.close);
    // Created first and placed once the list's item height is known; creation order is the Tab
    // order: the list, Send, Close.
    const HWND prompt_label = make_control(dialog, L"STATIC", prompt, SS_LEFT | SS_NOPREFIX, 0, -1, font, {});
    // Every click toggles an entry; the scroll bar stays visible (greyed) when all titles fit.
    list_ = make_control(dialog, L"LISTBOX", L"",
                         LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP,
                         WS_EX_CLIENTEDGE, ID_LIST, font, {});
    for (const std::string& title : titles)
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(title).c_str()));

    const FontMetrics metrics = font_metrics(font);
    layout::BroadcastLayoutInput in;
    in.scale = scale;
    in.line_height = metrics.line_height;
    in.average_char_width = metrics.average_char_width;
    const LRESULT item_height = list_ != nullptr ? SendMessageW(list_, LB_GETITEMHEIGHT, 0, 0) : LB_ERR;
    in.item_height = item_height > 0 ? static_cast<int>(item_height) : metrics.line_height;
    in.list_frame_width = system_metric(SM_CXVSCROLL, scale) + 2 * system_metric(SM_CXEDGE, scale);
    in.list_frame_height = 2 * system_metric(SM_CYEDGE, scale);
    in.prompt_width = text_width(font, prompt);
    in.send_text_width = text_width(font, send);
    in.close_text_width = text_width(font, close_text);
    in.entry_count = titles.size();
    const layout::BroadcastLayout l = layout::compute_broadcast_layout(in);

    move_control(prompt_label, l.prompt);
    move_control(list_, l.list);
    make_control(dialog, L"BUTTON", send, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, IDOK, font, l.send);
    close_button_ = make_control(dialog, L"BUTTON", close_text, BS_PUSHBUTTON | WS_TABSTOP, 0, IDCANCEL, font,
                                 l.close);

    const SIZE outer = outer_size(l.client, DIALOG_STYLE, DIALOG_EX_STYLE);
    const POINT at = position_near_root(owner, outer, scale);
    SetWindowPos(dialog, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    SetFocus(list_ != nullptr ? list_ : dialog);
}

bool BroadcastDialog::pre_translate(MSG& msg) {
    if (hwnd_ == nullptr || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        close();
        return true;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
        // Enter means the focused button, and "Send to Selected" everywhere else.
        if (GetFocus() == close_button_)
            close();
        else
            request_send();
        return true;
    }
    return IsDialogMessageW(hwnd_, &msg) != FALSE;
}

void BroadcastDialog::close() {
    const HWND dialog = std::exchange(hwnd_, nullptr);
    list_ = nullptr;
    close_button_ = nullptr;
    on_send_ = {};
    chosen_.clear();
    send_posted_ = false;
    // The main window takes the activation back rather than whatever lies below.
    if (dialog != nullptr && owner_ != nullptr && GetActiveWindow() == dialog) SetActiveWindow(owner_);
    owner_ = nullptr;
    if (dialog != nullptr) DestroyWindow(dialog);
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
    if (hwnd_ == nullptr || send_posted_) return;
    std::vector<std::size_t> positions = selected_positions();
    if (positions.empty()) return;  // nothing chosen: the dialog stays as it is
    chosen_ = std::move(positions);
    send_posted_ = PostMessageW(hwnd_, WM_APP_DELIVER, 0, 0) != FALSE;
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

LRESULT CALLBACK BroadcastDialog::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        auto* self = dialog_state<BroadcastDialog>(hwnd, msg, lp);
        if (self != nullptr && self->hwnd_ == hwnd) return self->handle(msg, wp, lp);
    } catch (...) {
        // No exception crosses into the system's message dispatch.
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT BroadcastDialog::handle(UINT msg, WPARAM wp, LPARAM lp) {
    const HWND self = hwnd_;
    switch (msg) {
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK && HIWORD(wp) == BN_CLICKED) {
                request_send();
                return 0;
            }
            if (LOWORD(wp) == IDCANCEL) {
                close();
                return 0;
            }
            break;
        case WM_APP_DELIVER:
            deliver();  // nothing of this object is touched after it
            return 0;
        case WM_CLOSE:
            close();
            return 0;
        case WM_NCDESTROY:
            // Destroyed with its owner: nothing is left to close or to send.
            hwnd_ = nullptr;
            list_ = nullptr;
            close_button_ = nullptr;
            owner_ = nullptr;
            on_send_ = {};
            chosen_.clear();
            break;
        default:
            break;
    }
    return DefWindowProcW(self, msg, wp, lp);
}

}  // namespace relaydesk::win32
