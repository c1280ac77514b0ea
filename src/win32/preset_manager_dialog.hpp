#pragma once
// The paste-shortcut manager: a modal dialog listing the presets, with Edit and Delete for the
// user's own and a tag for the built-ins. Rebuilt from `rows` after every edit or delete.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ports/ui.hpp"
#include "win32/dialog_window.hpp"

namespace relaydesk::win32 {

// Returns only when the dialog closes (Close, Escape or the close box). `on_edit` may open
// further modal dialogs; this one stays inert below them meanwhile.
void manage_paste_shortcuts_dialog(const DialogHost& host, const ManagePresetsTexts& texts,
                                   const std::function<std::vector<PresetRow>()>& rows,
                                   const std::function<void(const std::string&)>& on_edit,
                                   const std::function<void(const std::string&)>& on_delete);

}  // namespace relaydesk::win32
