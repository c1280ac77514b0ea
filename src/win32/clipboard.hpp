#pragma once
// The Windows clipboard: its Unicode text (CF_UNICODETEXT), and the whole content saved and put
// back around a paste send. Every call opens and closes the
// clipboard itself and holds no handle between calls. Clipboard managers, remote-desktop clients
// and password managers open the clipboard for a moment many times a second, so opening retries
// for a bounded time (CLIPBOARD_OPEN_RETRY_MS) before a call gives up. Nothing here throws.
#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "app/ports/clipboard.hpp"

namespace relaydesk::win32 {

class ClipboardOffer;

inline constexpr unsigned CLIPBOARD_OPEN_RETRY_MS = 250;
inline constexpr unsigned CLIPBOARD_OPEN_RETRY_STEP_MS = 5;

// The Clipboard port on Windows. A read's text ends at its first NUL; `no_text` when the
// clipboard offers no Unicode text, `failed` when it stayed held by another program or its text
// could not be read. A save keeps every copyable format in its order (registered formats with
// their names), over the limit only CF_UNICODETEXT. A write replaces the content by the given
// formats in order and adds the registered formats that tell clipboard history, the cloud
// clipboard and clipboard managers to pass the content over; false when the clipboard cannot be
// opened or memory is short, and nothing leaks.
class Win32Clipboard final : public Clipboard {
public:
    Win32Clipboard() noexcept;
    ~Win32Clipboard() override;
    Win32Clipboard(const Win32Clipboard&) = delete;
    Win32Clipboard& operator=(const Win32Clipboard&) = delete;
    std::uint32_t clipboard_sequence_number() noexcept override;
    ClipboardText read_clipboard() noexcept override;
    // A bounded read: opening waits at most `open_wait_ms`, and a text over `max_units` code
    // units is reported `too_large` before it is converted.
    ClipboardText read_clipboard_briefly(int open_wait_ms, std::size_t max_units) noexcept override;
    // IsClipboardFormatAvailable(CF_UNICODETEXT); the clipboard is not opened.
    bool clipboard_has_text() noexcept override;
    SavedClipboard save_clipboard(std::size_t max_total_bytes) noexcept override;
    // `text` (embedded NULs included) as CF_UNICODETEXT, its only format.
    bool write_unlisted_clipboard_text(const std::string& text) noexcept override;
    bool restore_unlisted_clipboard(const std::vector<ClipboardFormat>& formats) noexcept override;
    // The text offered by a window on a thread of its own (ClipboardOffer), started with this
    // object; false when that thread could not start.
    bool offer_unlisted_clipboard_text(const std::string& text, std::uint32_t target_process_id) noexcept override;
    OfferedTextReads offered_text_reads() noexcept override;

private:
    std::unique_ptr<ClipboardOffer> offer_;
};

}  // namespace relaydesk::win32
