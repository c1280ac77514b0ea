#include "win32/clipboard.hpp"

#include <windows.h>

#include <cstring>

#include "win32/handles.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

std::string read_unicode_clipboard() noexcept {
    try {
        const OpenClipboardSession session;
        if (!session) return {};  // another program holds it: no retry
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        if (data == nullptr) return {};
        const GlobalLockGuard lock(data);
        if (!lock) return {};
        // A block without a terminating NUL ends where the block ends.
        const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
        const auto* units = static_cast<const wchar_t*>(lock.get());
        std::size_t length = 0;
        while (length < capacity && units[length] != L'\0') ++length;
        return to_utf8(std::wstring_view(units, length));
    } catch (...) {
        return {};
    }
}

bool write_unicode_clipboard(std::string_view text) noexcept {
    try {
        const std::wstring wide = to_wide(text);
        const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);  // with the closing NUL
        UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, bytes));
        if (!block) return false;
        {
            const GlobalLockGuard lock(block.get());
            if (!lock) return false;
            std::memcpy(lock.get(), wide.c_str(), bytes);
        }
        const OpenClipboardSession session;
        if (!session) return false;
        EmptyClipboard();  // its result does not matter: SetClipboardData decides
        if (SetClipboardData(CF_UNICODETEXT, block.get()) == nullptr) return false;
        block.release();  // the system owns the block now
        return true;
    } catch (...) {
        return false;
    }
}

bool clear_clipboard() noexcept {
    const OpenClipboardSession session;
    if (!session) return false;
    return EmptyClipboard() != FALSE;
}

bool clipboard_has_unicode_text() noexcept { return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE; }

std::uint32_t clipboard_sequence_number() noexcept { return static_cast<std::uint32_t>(GetClipboardSequenceNumber()); }

}  // namespace relaydesk::win32
