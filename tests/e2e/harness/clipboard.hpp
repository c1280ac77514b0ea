// The clipboard as another program on the desktop sees it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace relaydesk::e2e {

// CF_UNICODETEXT as UTF-8; nothing when the clipboard holds no text or cannot be opened.
std::optional<std::string> clipboard_text();
bool set_clipboard_text(std::string_view utf8);
bool clear_clipboard();
// Replaces the clipboard by these (format, bytes) blocks, in this order.
bool set_clipboard_formats(const std::vector<std::pair<UINT, std::string>>& formats);
// The bytes of one format's block; nothing when it is not offered or the clipboard cannot be opened.
std::optional<std::string> clipboard_format_bytes(UINT format);
DWORD clipboard_sequence();

}  // namespace relaydesk::e2e
