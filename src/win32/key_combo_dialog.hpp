#pragma once
// The modal key-combination capture dialog: the user presses a combination, OK returns its text.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "app/ports/ui.hpp"
#include "win32/dialog_window.hpp"

namespace relaydesk::win32 {

// Returns only when the dialog closes: the last valid combination for OK, absent for Cancel,
// Escape or the close button. `check` returns the hint for an invalid candidate, nothing for a
// valid one.
std::optional<std::string> capture_key_combo_dialog(
    const DialogHost& host, const KeyComboDialogTexts& texts,
    const std::function<std::optional<std::string>(const std::string&)>& check);

}  // namespace relaydesk::win32
