#include "win32/win32_desktop.hpp"

#include <windows.h>

#include "win32/os_locale.hpp"

namespace relaydesk::win32 {

std::uint32_t Win32Desktop::clipboard_sequence_number() { return GetClipboardSequenceNumber(); }

std::optional<std::string> Win32Desktop::ui_locale() { return get_os_ui_locale(); }

}  // namespace relaydesk::win32
