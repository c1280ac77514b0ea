// The clipboard as another program on the desktop sees it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace relaydesk::e2e {

// CF_UNICODETEXT as UTF-8; nothing when the clipboard holds no text or cannot be opened.
std::optional<std::string> clipboard_text();
bool set_clipboard_text(std::string_view utf8);
bool clear_clipboard();
DWORD clipboard_sequence();

}  // namespace relaydesk::e2e
