#pragma once
// Modal questions owned by the main window: the yes/no question and the wide one-line prompt.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace relaydesk::win32 {

bool ask_yes_no(HWND owner, const std::string& title, const std::string& message);
void show_error(HWND owner, const std::string& title, const std::string& message);

// Returns only when the prompt closes: the entry's text for OK, absent for Cancel. `shortcut`
// sees every key first (the application-wide shortcuts work in dialogs too).
std::optional<std::string> ask_wide_text(HWND owner, HFONT font, const std::string& title, const std::string& prompt,
                                         const std::string& initial, const std::string& ok_text,
                                         const std::string& cancel_text, double scale,
                                         const std::function<bool(const MSG&)>& shortcut);

}  // namespace relaydesk::win32
