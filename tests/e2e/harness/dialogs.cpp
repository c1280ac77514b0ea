/*
 * Finds, reads and operates the standard dialog windows of a process under test. find_dialog
 * locates a visible window of the dialog class for a pid, and read_dialog turns it into a
 * DialogInfo holding the title, the message text and the visible button ids; wait_for_dialog polls
 * find_dialog. Buttons are clicked with BM_CLICK, with a posted WM_COMMAND as fallback, and
 * dismiss_dialog then waits for the window to vanish. send_broadcast_to drives one particular
 * dialog with real mouse input and reports each failure as text.
 */
#include "harness/dialogs.hpp"

#include "harness/input.hpp"
#include "harness/windows.hpp"

namespace relaydesk::e2e {

std::optional<DialogInfo> read_dialog(HWND dialog) {
    if (!IsWindow(dialog)) return std::nullopt;
    DialogInfo info;
    info.window = dialog;
    info.title = window_text(dialog).value_or("");
    // Only the Static with kMessageBoxTextId is read as the message, so dialogs without one keep
    // text empty.
    if (HWND text = find_child(dialog, L"Static", kMessageBoxTextId)) info.text = window_text(text).value_or("");
    for (HWND child : child_windows(dialog)) {
        // Only direct children that are visible are read, so buttons nested deeper or hidden never
        // appear in button_ids.
        if (GetParent(child) != dialog || !IsWindowVisible(child)) continue;
        if (class_name_of(child) == L"Button") info.button_ids.push_back(control_id_of(child));
    }
    return info;
}

std::optional<DialogInfo> find_dialog(DWORD pid) {
    if (HWND dialog = find_window(WindowQuery{pid, kDialogClass, std::nullopt, true})) return read_dialog(dialog);
    return std::nullopt;
}

std::optional<DialogInfo> wait_for_dialog(DWORD pid, Millis timeout) {
    return wait_for([&] { return find_dialog(pid); }, timeout);
}

bool click_dialog_button(HWND dialog, int button_id) {
    HWND button = GetDlgItem(dialog, button_id);
    // BM_CLICK runs the button's own click handling. When no button has that id or the send fails,
    // the WM_COMMAND a click would produce is posted instead, with a null button handle if none
    // was found.
    if (button && send_message(button, BM_CLICK)) return true;
    return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button_id, BN_CLICKED), reinterpret_cast<LPARAM>(button)) !=
           FALSE;
}

bool dismiss_dialog(HWND dialog, int button_id, Millis timeout) {
    // If the click could not be delivered, there is no close to wait for.
    if (!click_dialog_button(dialog, button_id)) return false;
    return wait_for_window_gone(dialog, timeout);
}

std::string send_broadcast_to(HWND dialog, const std::vector<std::wstring>& titles) {
    HWND box = find_child(dialog, L"ListBox");
    if (!box) return "the broadcast dialog has no window list";
    for (const std::wstring& title : titles) {
        // A start index of -1 searches the whole list; a negative result (LB_ERR) means no entry
        // has exactly this title.
        const auto at = SendMessageW(box, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(title.c_str()));
        if (at < 0) return "a window is missing from the broadcast list";
        // LB_SETSEL adds to the current selection, so titles chosen earlier in the loop stay
        // selected.
        SendMessageW(box, LB_SETSEL, TRUE, at);
    }
    HWND send = find_child(dialog, L"Button", IDOK);
    if (!send) return "the broadcast dialog has no send button";
    if (!wait_for_settled(dialog, 5s)) return "the broadcast dialog did not settle";
    // Under Wine a click on a window that has just come forward is now and then lost. The dialog
    // closes before it delivers anything, so while it is still open no send has started and a
    // second click cannot deliver twice.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each attempt clicks the centre of the send button and then gives the dialog three
        // seconds to close, so the three attempts wait nine seconds at most.
        if (!click_window(send).ok()) return "the click on the send button was not injected";
        if (wait_for_window_gone(dialog, 3s)) return {};
    }
    return "the broadcast dialog stayed open";
}

}  // namespace relaydesk::e2e
