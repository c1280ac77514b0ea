#pragma once
// The system's save-file and open-file dialogs, owned by the main window.
#include <windows.h>

#include <filesystem>
#include <optional>

#include "app/ports/ui.hpp"

namespace relaydesk::win32 {

// The chosen path, or absent on Cancel or when the dialog cannot be shown. Asks before
// replacing an existing file; the folder must exist; the process's current folder is kept.
std::optional<std::filesystem::path> ask_save_path_dialog(HWND owner, const SaveFileRequest& request);

// The chosen existing file, or absent on Cancel or when the dialog cannot be shown.
std::optional<std::filesystem::path> ask_open_path_dialog(HWND owner, const OpenFileRequest& request);

}  // namespace relaydesk::win32
