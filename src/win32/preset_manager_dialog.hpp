#pragma once
// The paste-shortcut manager: a modal dialog listing the presets, with Edit and Delete for the
// user's own and a tag for the built-ins. Rebuilt from `rows` after every edit or delete.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ports/ui.hpp"

namespace relaydesk::win32 {

// Returns only when the dialog closes (Close, Escape or the close box). `on_edit` may open
// further modal dialogs owned by `owner`; this one stays inert below them meanwhile. `font` is
// the owner's interface font, `scale` its DPI factor.
void manage_paste_shortcuts_dialog(HWND owner, HFONT font, double scale, const ManagePresetsTexts& texts,
                                   const std::function<std::vector<PresetRow>()>& rows,
                                   const std::function<void(const std::string&)>& on_edit,
                                   const std::function<void(const std::string&)>& on_delete);

}  // namespace relaydesk::win32
