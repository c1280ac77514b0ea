#include "win32/clipboard.hpp"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

#include "core/send/clipboard_formats.hpp"

#include "win32/clipboard_offer.hpp"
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
        hwnd_.reset(CreateWindowExW(0, OWNER_CLASS, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr));
    }
    HWND get() const noexcept { return hwnd_.get(); }

private:
    UniqueWindow hwnd_;
};

HWND owner_window() noexcept {
    static const OwnerWindow window;
    return window.get();
}

// The clipboard opened by our owner window, retried while another program holds it; closed on
// every path after a successful open.
class ClipboardSession {
public:
    explicit ClipboardSession(unsigned retry_ms = CLIPBOARD_OPEN_RETRY_MS) noexcept {
        const HWND owner = owner_window();
        const ULONGLONG deadline = GetTickCount64() + retry_ms;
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

// Registered formats that Windows' clipboard history and cloud clipboard and the common clipboard
// managers honour: content carrying them is not recorded. Each gets a DWORD 0 ("no").
constexpr const wchar_t* UNLISTED_MARKERS[] = {
    L"ExcludeClipboardContentFromMonitorProcessing",
    L"CanIncludeInClipboardHistory",
    L"CanUploadToCloudClipboard",
    L"Clipboard Viewer Ignore",
};

// The bytes of a clipboard data block; absent when the handle is no readable memory block.
std::optional<std::string> global_block_bytes(HANDLE data) {
    if (data == nullptr) return std::nullopt;
    const SIZE_T size = GlobalSize(data);
    if (size == 0) return std::nullopt;
    const GlobalLockGuard lock(data);
    if (!lock) return std::nullopt;
    return std::string(static_cast<const char*>(lock.get()), size);
}

// The name a registered format (from 0xC000) was registered under; empty for the others.
std::string registered_format_name(UINT format) {
    if (format < 0xC000) return {};
    wchar_t name[256];
    const int length = GetClipboardFormatNameW(format, name, static_cast<int>(std::size(name)));
    return length > 0 ? to_utf8(std::wstring_view(name, static_cast<std::size_t>(length))) : std::string();
}

// A marker's format id. A registered name keeps its id for the session, so each is asked for
// once: a registration is a call into the window system, twice on the way of every paste.
UINT unlisted_marker_id(std::size_t index) noexcept {
    static std::atomic<UINT> ids[std::size(UNLISTED_MARKERS)] = {};
    UINT id = ids[index].load(std::memory_order_relaxed);
    if (id == 0) {
        id = RegisterClipboardFormatW(UNLISTED_MARKERS[index]);
        ids[index].store(id, std::memory_order_relaxed);
    }
    return id;
}

// The markers' blocks, added to `blocks`; false when one could not be made.
bool add_unlisted_markers(std::vector<std::pair<UINT, UniqueGlobal>>& blocks) {
    const DWORD zero = 0;
    for (std::size_t i = 0; i < std::size(UNLISTED_MARKERS); ++i) {
        const UINT id = unlisted_marker_id(i);
        UniqueGlobal block = global_block(&zero, sizeof zero);
        if (id == 0 || !block) return false;
        blocks.emplace_back(id, std::move(block));
    }
    return true;
}

}  // namespace

// The offer's window is made at start-up, not by the first paste, which would wait for it.
Win32Clipboard::Win32Clipboard() noexcept {
    try {
        offer_ = std::make_unique<ClipboardOffer>();
    } catch (...) {
        offer_.reset();  // made at the first offer instead
    }
}
Win32Clipboard::~Win32Clipboard() = default;

ClipboardText Win32Clipboard::read_clipboard() noexcept {
    return read_clipboard_briefly(static_cast<int>(CLIPBOARD_OPEN_RETRY_MS), SIZE_MAX);
}

ClipboardText Win32Clipboard::read_clipboard_briefly(int open_wait_ms, std::size_t max_units) noexcept {
    try {
        const ClipboardSession session(static_cast<unsigned>(std::max(0, open_wait_ms)));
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
        // Measured before anything is converted, and only as far as the limit.
        const std::size_t scan = max_units < capacity ? max_units + 1 : capacity;
        std::size_t length = 0;
        while (length < scan && units[length] != L'\0') ++length;
        if (length > max_units) return ClipboardText{ClipboardText::Status::too_large, {}};
        return ClipboardText{ClipboardText::Status::text, to_utf8(std::wstring_view(units, length))};
    } catch (...) {
        return failed();
    }
}

SavedClipboard Win32Clipboard::save_clipboard(std::size_t max_total_bytes) noexcept {
    const SavedClipboard failure{SavedClipboard::Status::failed, {}};
    try {
        const ClipboardSession session;
        if (!session) return failure;
        SavedClipboard saved;
        std::size_t total = 0;
        for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
            if (!send::clipboard_format_copyable(format)) continue;
            std::optional<std::string> bytes = global_block_bytes(GetClipboardData(format));
            if (!bytes) {
                // The text is the one format a paste must never lose; others the owner could not
                // render are gone for every reader.
                if (format == CF_UNICODETEXT) return failure;
                continue;
            }
            total += bytes->size();
            if (total > max_total_bytes) {
                saved.status = SavedClipboard::Status::text_only;
                saved.formats.clear();
                break;
            }
            saved.formats.push_back(ClipboardFormat{format, registered_format_name(format), std::move(*bytes)});
        }
        if (saved.status == SavedClipboard::Status::text_only && IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE) {
            std::optional<std::string> text = global_block_bytes(GetClipboardData(CF_UNICODETEXT));
            if (!text) return failure;
            saved.formats.push_back(ClipboardFormat{CF_UNICODETEXT, {}, std::move(*text)});
        }
        return saved;
    } catch (...) {
        return failure;
    }
}

bool Win32Clipboard::restore_unlisted_clipboard(const std::vector<ClipboardFormat>& formats) noexcept {
    try {
        // Every block is ready before the clipboard is opened, so it stays open only briefly.
        std::vector<std::pair<UINT, UniqueGlobal>> blocks;
        blocks.reserve(formats.size() + std::size(UNLISTED_MARKERS));
        for (const ClipboardFormat& f : formats) {
            const UINT id = f.name.empty() ? f.id : RegisterClipboardFormatW(to_wide(f.name).c_str());
            UniqueGlobal block = global_block(f.bytes.data(), f.bytes.size());
            if (id == 0 || !block) return false;
            blocks.emplace_back(id, std::move(block));
        }
        if (!add_unlisted_markers(blocks)) return false;
        const ClipboardSession session;
        if (!session) return false;
        if (EmptyClipboard() == FALSE) return false;
        for (auto& [id, block] : blocks) {
            if (SetClipboardData(id, block.get()) == nullptr) return false;
            block.release();  // the system owns the block now
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool Win32Clipboard::write_unlisted_clipboard_text(const std::string& text) noexcept {
    try {
        const std::wstring wide = to_wide(text);
        const auto* first = reinterpret_cast<const char*>(wide.c_str());
        // With the closing NUL.
        return restore_unlisted_clipboard(
            {ClipboardFormat{CF_UNICODETEXT, {}, std::string(first, (wide.size() + 1) * sizeof(wchar_t))}});
    } catch (...) {
        return false;
    }
}

bool Win32Clipboard::offer_unlisted_clipboard_text(const std::string& text, std::uint32_t target_process_id) noexcept {
    try {
        std::vector<std::pair<UINT, UniqueGlobal>> markers;
        if (!add_unlisted_markers(markers)) return false;
        // Started at the first paste, and kept for the run.
        if (!offer_) offer_ = std::make_unique<ClipboardOffer>();
        if (!offer_->ready()) return false;
        return offer_->offer(to_wide(text), static_cast<DWORD>(target_process_id), std::move(markers));
    } catch (...) {
        return false;
    }
}

OfferedTextReads Win32Clipboard::offered_text_reads() noexcept { return offer_ ? offer_->reads() : OfferedTextReads{}; }

bool Win32Clipboard::clipboard_has_text() noexcept { return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE; }

std::uint32_t Win32Clipboard::clipboard_sequence_number() noexcept { return static_cast<std::uint32_t>(GetClipboardSequenceNumber()); }

}  // namespace relaydesk::win32
