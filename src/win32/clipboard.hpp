#pragma once
// The Windows clipboard: its Unicode text (CF_UNICODETEXT), and the whole content saved and put
// back around a paste send. Every call opens and closes the
// clipboard itself and holds no handle between calls. Clipboard managers, remote-desktop clients
// and password managers open the clipboard for a moment many times a second, so opening retries
// for a bounded time (CLIPBOARD_OPEN_RETRY_MS) before a call gives up. Nothing here throws.
#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>
#include <string_view>

#include "app/ports/desktop.hpp"

namespace relaydesk::win32 {

inline constexpr unsigned CLIPBOARD_OPEN_RETRY_MS = 250;
inline constexpr unsigned CLIPBOARD_OPEN_RETRY_STEP_MS = 5;

// The clipboard's text up to its first NUL; `no_text` when it offers no Unicode text, `failed`
// when it stayed held by another program or its text could not be read.
// With limits: opening waits at most `open_wait_ms`, and a text over `max_units` code units is
// reported `too_large` before it is converted.
ClipboardText read_unicode_clipboard(unsigned open_wait_ms = CLIPBOARD_OPEN_RETRY_MS,
                                     std::size_t max_units = SIZE_MAX) noexcept;

// Every copyable format of the clipboard in its order (registered formats with their names);
// over `max_total_bytes` in all, only CF_UNICODETEXT. `failed` when the clipboard stayed held or
// its text could not be read.
SavedClipboard save_clipboard_formats(std::size_t max_total_bytes) noexcept;

// Replaces the clipboard's content by these formats, in this order, and adds the registered
// formats that tell clipboard history, the cloud clipboard and clipboard managers to pass the
// content over. False when the clipboard cannot be opened or memory is short; nothing leaks.
bool write_unlisted_clipboard(const std::vector<ClipboardFormat>& formats) noexcept;

// The same with `text` (embedded NULs included) as CF_UNICODETEXT, its only format.
bool write_unlisted_clipboard_text(std::string_view text) noexcept;

// IsClipboardFormatAvailable(CF_UNICODETEXT); the clipboard is not opened.
bool clipboard_has_unicode_text() noexcept;

std::uint32_t clipboard_sequence_number() noexcept;

}  // namespace relaydesk::win32
