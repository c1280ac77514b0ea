/*
 * Reads and writes the desktop clipboard through the Win32 API, either as UTF-16 text converted to
 * and from UTF-8 or as raw blocks per format. Every call opens the clipboard through a scope
 * object that retries briefly and closes it on every return path, so no function leaves it held.
 * Writers empty the clipboard first and then hand each global memory block to SetClipboardData,
 * which takes the block over; a block is freed here only when a step fails. clipboard_sequence
 * lets a test see whether any program changed the clipboard between two readings.
 */
#include "harness/clipboard.hpp"

#include <cstring>

#include "harness/text.hpp"
#include "harness/wait.hpp"

namespace relaydesk::e2e {

namespace {

// Another program may hold the clipboard for a moment: retry opening it briefly.
class OpenClipboardScope {
public:
    // Tries OpenClipboard repeatedly through wait_until (1s, 5ms); open_ keeps the outcome so the
    // destructor closes only a clipboard this scope opened.
    OpenClipboardScope() { open_ = wait_until([] { return OpenClipboard(nullptr) != FALSE; }, 1s, 5ms); }
    ~OpenClipboardScope() {
        if (open_) CloseClipboard();
    }
    // Copies are barred because two copies would each call CloseClipboard for a single open.
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    bool open() const { return open_; }

private:
    bool open_ = false;
};

}  // namespace

std::optional<std::string> clipboard_text() {
    OpenClipboardScope scope;
    if (!scope.open()) return std::nullopt;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (!text) return std::nullopt;
    // The text need not end in a terminator inside the block, so the scan stops at the first null
    // or at the block's last whole wchar_t, whichever comes first; for example, a 10-byte block
    // holds at most 5 units.
    const size_t max_units = GlobalSize(data) / sizeof(wchar_t);
    size_t n = 0;
    while (n < max_units && text[n]) ++n;
    std::string out = narrow(std::wstring_view(text, n));
    GlobalUnlock(data);
    return out;
}

bool set_clipboard_text(std::string_view utf8) {
    const std::wstring text = widen(utf8);
    OpenClipboardScope scope;
    // Clears every format first, so afterwards the clipboard holds only this text.
    if (!scope.open() || !EmptyClipboard()) return false;
    // The size leaves room for the terminator, which is copied from c_str() so the block ends in
    // one.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!memory) return false;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    // Once SetClipboardData succeeds, the system owns the block, so it is freed here only when the
    // call refuses it.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) {
        GlobalFree(memory);
        return false;
    }
    return true;  // the clipboard owns the memory now
}

bool clear_clipboard() {
    OpenClipboardScope scope;
    return scope.open() && EmptyClipboard();
}

bool set_clipboard_formats(const std::vector<std::pair<UINT, std::string>>& formats) {
    OpenClipboardScope scope;
    if (!scope.open() || !EmptyClipboard()) return false;
    for (const auto& [format, bytes] : formats) {
        // Each block is exactly bytes.size() long. A failure midway returns false with the earlier
        // formats already placed, because the clipboard was emptied up front.
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (!memory) return false;
        void* target = GlobalLock(memory);
        if (!target) {
            GlobalFree(memory);
            return false;
        }
        std::memcpy(target, bytes.data(), bytes.size());
        GlobalUnlock(memory);
        if (!SetClipboardData(format, memory)) {
            GlobalFree(memory);
            return false;
        }
    }
    return true;
}

std::optional<std::string> clipboard_format_bytes(UINT format) {
    OpenClipboardScope scope;
    if (!scope.open()) return std::nullopt;
    HANDLE data = GetClipboardData(format);
    if (!data) return std::nullopt;
    const void* block = GlobalLock(data);
    if (!block) return std::nullopt;
    // The copy spans GlobalSize bytes, the size the system reports for the block, not a length
    // stored by the writer.
    std::string out(static_cast<const char*>(block), GlobalSize(data));
    GlobalUnlock(data);
    return out;
}

// The system counts clipboard changes, so comparing two readings shows whether anything wrote in
// between.
DWORD clipboard_sequence() { return GetClipboardSequenceNumber(); }

}  // namespace relaydesk::e2e
