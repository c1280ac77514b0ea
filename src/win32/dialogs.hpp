#pragma once
// Modal questions owned by the main window: the yes/no question and the wide one-line prompt.
#include <windows.h>

#include <optional>
#include <string>

#include "win32/dialog_window.hpp"

namespace relaydesk::win32 {

bool ask_yes_no(HWND owner, const std::string& title, const std::string& message);
void show_error(HWND owner, const std::string& title, const std::string& message);

// Returns only when the prompt closes: the entry's text for OK, absent for Cancel.
std::optional<std::string> ask_wide_text(const DialogHost& host, const std::string& title, const std::string& prompt,
                                         const std::string& initial, const std::string& ok_text,
                                         const std::string& cancel_text);

}  // namespace relaydesk::win32
