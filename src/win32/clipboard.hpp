#pragma once
// The Windows clipboard, Unicode text only (CF_UNICODETEXT). Every call opens and closes the
// clipboard itself and holds no handle between calls. Clipboard managers, remote-desktop clients
// and password managers open the clipboard for a moment many times a second, so opening retries
// for a bounded time (CLIPBOARD_OPEN_RETRY_MS) before a call gives up. Nothing here throws.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/ports/desktop.hpp"

namespace relaydesk::win32 {

inline constexpr unsigned CLIPBOARD_OPEN_RETRY_MS = 250;
inline constexpr unsigned CLIPBOARD_OPEN_RETRY_STEP_MS = 5;

// The clipboard's text up to its first NUL; `no_text` when it offers no Unicode text, `failed`
// when it stayed held by another program or its text could not be read.
ClipboardText read_unicode_clipboard() noexcept;

// Replaces the clipboard's content by `text` (embedded NULs included) as its only format.
// False when the clipboard cannot be opened or memory is short; nothing leaks.
bool write_unicode_clipboard(std::string_view text) noexcept;

// False when the clipboard cannot be opened or emptied.
bool clear_clipboard() noexcept;

// IsClipboardFormatAvailable(CF_UNICODETEXT); the clipboard is not opened.
bool clipboard_has_unicode_text() noexcept;

std::uint32_t clipboard_sequence_number() noexcept;

}  // namespace relaydesk::win32
