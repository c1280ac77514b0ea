#include "win32/clipboard.hpp"

#include <windows.h>

#include <cstring>

#include "win32/handles.hpp"
#include "win32/sent_message_wait.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {

constexpr wchar_t OWNER_CLASS[] = L"RelaydeskClipboardOwner";

// A hidden message-only window of ours that owns the clipboard while we open it: after
// EmptyClipboard, SetClipboardData is only valid for a clipboard opened with an owner window.
// Created on first use on the UI thread (every clipboard call runs there) and kept for the run.
class OwnerWindow {
public:
    OwnerWindow() noexcept {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = OWNER_CLASS;
        // A class left registered by an earlier instance of this object is fine.
        if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return;
        hwnd_ = CreateWindowExW(0, OWNER_CLASS, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    }
    ~OwnerWindow() {
        if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    }
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND get() const noexcept { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

HWND owner_window() noexcept {
    static const OwnerWindow window;
    return window.get();
}

// The clipboard opened by our owner window, retried while another program holds it; closed on
// every path after a successful open.
class ClipboardSession {
public:
    ClipboardSession() noexcept {
        const HWND owner = owner_window();
        const ULONGLONG deadline = GetTickCount64() + CLIPBOARD_OPEN_RETRY_MS;
        for (;;) {
            if (OpenClipboard(owner) != FALSE) {
                open_ = true;
                return;
            }
            if (GetTickCount64() >= deadline) return;
            // The holder may be emptying the clipboard and waiting for us, its last owner, to answer.
            wait_answering_sent_messages(CLIPBOARD_OPEN_RETRY_STEP_MS);
        }
    }
    ~ClipboardSession() {
        if (open_) CloseClipboard();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    explicit operator bool() const noexcept { return open_; }

private:
    bool open_ = false;
};

ClipboardText failed() { return ClipboardText{ClipboardText::Status::failed, {}}; }

}  // namespace

ClipboardText read_unicode_clipboard() noexcept {
    try {
        const ClipboardSession session;
        if (!session) return failed();
        if (IsClipboardFormatAvailable(CF_UNICODETEXT) == FALSE) return ClipboardText{ClipboardText::Status::no_text, {}};
        // Offered but not handed out (the owner failed to render it): the text is unknown.
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        if (data == nullptr) return failed();
        const GlobalLockGuard lock(data);
        if (!lock) return failed();
        // A block without a terminating NUL ends where the block ends.
        const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
        const auto* units = static_cast<const wchar_t*>(lock.get());
        std::size_t length = 0;
        while (length < capacity && units[length] != L'\0') ++length;
        return ClipboardText{ClipboardText::Status::text, to_utf8(std::wstring_view(units, length))};
    } catch (...) {
        return failed();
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
        const ClipboardSession session;
        if (!session) return false;
        if (EmptyClipboard() == FALSE) return false;
        if (SetClipboardData(CF_UNICODETEXT, block.get()) == nullptr) return false;
        block.release();  // the system owns the block now
        return true;
    } catch (...) {
        return false;
    }
}

bool clear_clipboard() noexcept {
    const ClipboardSession session;
    if (!session) return false;
    return EmptyClipboard() != FALSE;
}

bool clipboard_has_unicode_text() noexcept { return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE; }

std::uint32_t clipboard_sequence_number() noexcept { return static_cast<std::uint32_t>(GetClipboardSequenceNumber()); }

}  // namespace relaydesk::win32
