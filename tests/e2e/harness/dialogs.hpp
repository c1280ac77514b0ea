// Message boxes and other standard dialogs (window class "#32770") of a program under test.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "harness/wait.hpp"

namespace relaydesk::e2e {

inline constexpr wchar_t kDialogClass[] = L"#32770";
inline constexpr int kMessageBoxTextId = 0xFFFF;  // the Static holding a message box's text

struct DialogInfo {
    HWND window = nullptr;
    std::string title;
    std::string text;             // message box text (empty for dialogs without one)
    std::vector<int> button_ids;  // visible buttons' control ids (IDOK, IDCANCEL, IDYES, IDNO, ...)
};

// The first visible dialog window of pid, read out.
std::optional<DialogInfo> find_dialog(DWORD pid);
std::optional<DialogInfo> wait_for_dialog(DWORD pid, Millis timeout);
std::optional<DialogInfo> read_dialog(HWND dialog);
// Clicks a button by control id (BM_CLICK; falls back to posting the WM_COMMAND it would send).
bool click_dialog_button(HWND dialog, int button_id);
// Clicks the button and waits until the dialog has closed.
bool dismiss_dialog(HWND dialog, int button_id, Millis timeout = 5s);

// In the broadcast dialog: selects the windows with these titles in its list and clicks "Send to
// Selected" until the dialog has closed. Empty when done, else what went wrong.
std::string send_broadcast_to(HWND dialog, const std::vector<std::wstring>& titles);

}  // namespace relaydesk::e2e
