#include "harness/clipboard.hpp"

#include <cstring>

#include "harness/text.hpp"
#include "harness/wait.hpp"

namespace relaydesk::e2e {

namespace {

// Another program may hold the clipboard for a moment: retry opening it briefly.
class OpenClipboardScope {
public:
    OpenClipboardScope() { open_ = wait_until([] { return OpenClipboard(nullptr) != FALSE; }, 1s, 5ms); }
    ~OpenClipboardScope() {
        if (open_) CloseClipboard();
    }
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
    if (!scope.open() || !EmptyClipboard()) return false;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!memory) return false;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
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

DWORD clipboard_sequence() { return GetClipboardSequenceNumber(); }

}  // namespace relaydesk::e2e
