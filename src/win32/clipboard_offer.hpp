#pragma once
// A text put on the clipboard to be rendered when a program asks for it, and who asked. The
// window that owns such a clipboard is asked (WM_RENDERFORMAT) from inside the reader's
// GetClipboardData, and the reader waits for the answer. So the window lives on a thread of its
// own that does nothing else: a paste is answered at once, whatever the UI thread is doing (a
// save, a dialog's loop, a blocking wait), and nothing of the UI thread runs re-entrantly.
#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ports/clipboard.hpp"
#include "win32/handles.hpp"

namespace relaydesk::win32 {

struct OfferShared;

// A movable block holding a copy of `bytes` (at least one byte: a zero-size block is refused).
UniqueGlobal global_block(const void* bytes, std::size_t size) noexcept;

class ClipboardOffer {
public:
    ClipboardOffer() noexcept;
    ~ClipboardOffer();
    ClipboardOffer(const ClipboardOffer&) = delete;
    ClipboardOffer& operator=(const ClipboardOffer&) = delete;

    // The thread starts with this object and makes its window meanwhile; this waits (a bounded
    // time) until it is done. False when the thread or its window could not be made: this
    // desktop cannot offer.
    bool ready() const noexcept;
    // Empties the clipboard and offers `text` (with its closing NUL) as CF_UNICODETEXT to be
    // rendered on request, plus `formats` as they are; written from the calling thread with the
    // offer's window as the owner (no wait for the offer's thread), answering messages sent to the
    // calling thread while the clipboard is busy. A read from a window of `target_process`
    // counts as the target's. False when the clipboard could not be opened in time or a format
    // was refused (the clipboard may then be empty; the caller writes the text outright).
    bool offer(std::wstring text, DWORD target_process, std::vector<std::pair<UINT, UniqueGlobal>> formats) noexcept;
    OfferedTextReads reads() noexcept;

private:
    std::shared_ptr<OfferShared> shared_;
};

}  // namespace relaydesk::win32
