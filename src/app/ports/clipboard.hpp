#pragma once
// The system clipboard: its Unicode text, its change counter, and the whole content saved and
// given back around a paste send. Nothing here throws; failures show in the results.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/saved_clipboard.hpp"

namespace relaydesk {

// What a clipboard read found. `failed` means the clipboard could not be opened or read (another
// program held it longer than the bounded retry): its content is unknown, which is not the same
// as a clipboard without text.
// `too_large`: a bounded read found more text than it may take (nothing was converted).
struct ClipboardText {
    enum class Status { text, no_text, failed, too_large };
    Status status = Status::no_text;
    std::string text;  // up to the first NUL; empty unless status is `text`

    bool failed() const noexcept { return status == Status::failed; }
};

// What became of a text offered on the clipboard to be rendered on request. A reader is
// "the target" when the window that had the clipboard open when it asked belongs to the target's
// process; a reader whose window cannot be told counts as another. Once rendered, the text stays
// on the clipboard, so later readers take it without asking: only the first read is seen.
struct OfferedTextReads {
    bool target_read = false;    // the target's process asked for the text and got it
    bool target_closed = false;  // ...and has closed the clipboard since
    bool other_read = false;     // another process (or one that cannot be told) asked first
    bool replaced = false;       // someone else emptied or wrote the clipboard: the offer is gone
};

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Clipboard change counter; 0 when unknown.
    virtual std::uint32_t clipboard_sequence_number() = 0;
    // The clipboard's Unicode text up to its first NUL. Opening retries for a bounded time while
    // another program holds the clipboard; only then the read reports `failed`.
    virtual ClipboardText read_clipboard() = 0;
    // A read for a poll, which must not hold up the window: opening waits at most
    // `open_wait_ms` for another program's hold (then `failed`), and a text longer than
    // `max_units` UTF-16 units is measured in place and reported `too_large` unconverted.
    virtual ClipboardText read_clipboard_briefly(int open_wait_ms, std::size_t max_units) = 0;
    // True when the clipboard offers Unicode text (does not open the clipboard).
    virtual bool clipboard_has_text() = 0;
    // Every copyable format of the clipboard in its order (see SavedClipboard); over
    // `max_total_bytes` in all, only its Unicode text. Retries like a read.
    virtual SavedClipboard save_clipboard(std::size_t max_total_bytes) = 0;
    // The writes of a paste send, which only borrows the clipboard: each replaces the whole
    // content and marks it for clipboard history, the cloud clipboard and clipboard managers to
    // pass over, so neither the row nor the given-back copy of the user's data is recorded.
    // True when the clipboard now holds exactly `text`. Retries like a read.
    virtual bool write_unlisted_clipboard_text(const std::string& text) = 0;
    // True when the clipboard now holds these formats (none: an empty clipboard).
    virtual bool restore_unlisted_clipboard(const std::vector<ClipboardFormat>& formats) = 0;
    // Like write_unlisted_clipboard_text, but the text is rendered only when a program asks for
    // it (delayed rendering), and the asking is recorded for `offered_text_reads`: reads by
    // `target_process_id` count as the target's. The offer ends with the next write of ours or of
    // anyone. False when the clipboard could not be taken (nothing was changed) or this desktop
    // cannot offer; the caller then writes the text outright.
    virtual bool offer_unlisted_clipboard_text(const std::string& text, std::uint32_t target_process_id) = 0;
    // What happened to the current offer so far; all false when there is none.
    virtual OfferedTextReads offered_text_reads() = 0;
};

}  // namespace relaydesk
