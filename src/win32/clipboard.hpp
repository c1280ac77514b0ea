#pragma once
// The Windows clipboard, Unicode text only (CF_UNICODETEXT). Every call opens and closes the
// clipboard itself and holds no handle between calls. Nothing here throws.
#include <cstdint>
#include <string>
#include <string_view>

namespace relaydesk::win32 {

// The clipboard's text up to its first NUL; empty when the clipboard is held open by another
// program, offers no Unicode text, or the text is empty.
std::string read_unicode_clipboard() noexcept;

// Replaces the clipboard's content by `text` (embedded NULs included) as its only format.
// False when the clipboard cannot be opened or memory is short; nothing leaks.
bool write_unicode_clipboard(std::string_view text) noexcept;

// False when the clipboard cannot be opened or emptied.
bool clear_clipboard() noexcept;

// IsClipboardFormatAvailable(CF_UNICODETEXT); the clipboard is not opened.
bool clipboard_has_unicode_text() noexcept;

std::uint32_t clipboard_sequence_number() noexcept;

}  // namespace relaydesk::win32
