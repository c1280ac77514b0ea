#include "win32/clipboard_offer.hpp"

#include <chrono>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "win32/clipboard.hpp"
#include "win32/sent_message_wait.hpp"
#include "win32/thread_handshake.hpp"

namespace relaydesk::win32 {

namespace {

constexpr wchar_t OFFER_CLASS[] = L"RelaydeskClipboardOffer";
// Carries nothing: whether to stop is in the shared state, which only we can set, so the same
// message sent by another program does no harm.
constexpr UINT WM_OFFER_STOP = WM_APP + 2;
constexpr auto READY_WAIT = std::chrono::milliseconds(2000);
constexpr auto END_WAIT = std::chrono::milliseconds(1000);

}  // namespace

struct OfferShared : ThreadHandshake {
    // Guarded by `mutex`.
    HWND window = nullptr;
    bool stopping = false;
    // The offer being written, handed from the caller to the writing step.
    bool request_pending = false;
    std::wstring request_text;
    DWORD request_process = 0;
    std::vector<std::pair<UINT, UniqueGlobal>> request_formats;
    // The offer on the clipboard.
    bool active = false;
    std::wstring text;  // with its closing NUL
    DWORD target_process = 0;
    bool rendered = false;
    HWND reader_window = nullptr;
    OfferedTextReads reads;
};

namespace {

// Hands the offered text to the clipboard, which owns the block from then on.
bool set_text(const std::wstring& text) noexcept {
    UniqueGlobal block = global_block(text.data(), text.size() * sizeof(wchar_t));
    if (!block || SetClipboardData(CF_UNICODETEXT, block.get()) == nullptr) return false;
    block.release();
    return true;
}

bool open_clipboard_retrying(HWND owner) noexcept {
    const ULONGLONG deadline = GetTickCount64() + CLIPBOARD_OPEN_RETRY_MS;
    for (;;) {
        if (OpenClipboard(owner) != FALSE) return true;
        if (GetTickCount64() >= deadline) return false;
        wait_answering_sent_messages(CLIPBOARD_OPEN_RETRY_STEP_MS);
    }
}

bool put_offer(HWND hwnd, OfferShared& s) {
    std::wstring text;
    DWORD process = 0;
    std::vector<std::pair<UINT, UniqueGlobal>> formats;
    {
        std::lock_guard lock(s.mutex);
        if (!s.request_pending) return false;
        s.request_pending = false;
        text = std::move(s.request_text);
        process = s.request_process;
        formats = std::move(s.request_formats);
    }
    if (!open_clipboard_retrying(hwnd)) return false;
    bool ok = false;
    // Emptying tells the last owner (perhaps this window, for an earlier offer) it is replaced.
    if (EmptyClipboard() != FALSE) {
        {
            std::lock_guard lock(s.mutex);
            s.text = std::move(text);
            s.target_process = process;
            s.rendered = false;
            s.reader_window = nullptr;
            s.reads = {};
            s.active = true;
        }
        // A null handle offers the format; success returns null too, so the error code tells.
        SetLastError(ERROR_SUCCESS);
        ok = SetClipboardData(CF_UNICODETEXT, nullptr) != nullptr || GetLastError() == ERROR_SUCCESS;
        for (auto& [id, block] : formats) {
            if (!ok) break;
            ok = SetClipboardData(id, block.get()) != nullptr;
            if (ok) block.release();
        }
        if (!ok) {
            std::lock_guard lock(s.mutex);
            s.active = false;
        }
    }
    CloseClipboard();
    return ok;
}

// A program reads the clipboard (it has it open): the text goes to it, and the first read is
// recorded with the process of the window that opened the clipboard.
void render(OfferShared& s) {
    std::wstring text;
    DWORD target = 0;
    {
        std::lock_guard lock(s.mutex);
        if (!s.active) return;
        text = s.text;
        target = s.target_process;
    }
    const HWND reader = GetOpenClipboardWindow();
    DWORD reader_process = 0;
    if (reader != nullptr) GetWindowThreadProcessId(reader, &reader_process);
    if (!set_text(text)) return;  // the reader gets nothing, so nothing was read
    std::lock_guard lock(s.mutex);
    if (s.rendered) return;
    s.rendered = true;
    if (reader_process != 0 && reader_process == target) {
        s.reads.target_read = true;
        s.reader_window = reader;
    } else {
        s.reads.other_read = true;
    }
}

// We are going away while the offer is still on the clipboard: it stays readable.
void render_all(HWND hwnd, OfferShared& s) {
    std::wstring text;
    {
        std::lock_guard lock(s.mutex);
        if (!s.active) return;
        text = s.text;
    }
    if (OpenClipboard(hwnd) == FALSE) return;
    if (GetClipboardOwner() == hwnd) set_text(text);
    CloseClipboard();
}

LRESULT CALLBACK offer_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == WM_NCCREATE) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    auto* s = reinterpret_cast<OfferShared*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (s == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
    try {
        switch (msg) {
        case WM_RENDERFORMAT:
            if (wp == CF_UNICODETEXT) render(*s);
            return 0;
        case WM_RENDERALLFORMATS:
            render_all(hwnd, *s);
            return 0;
        case WM_DESTROYCLIPBOARD: {
            std::lock_guard lock(s->mutex);
            if (s->active) s->reads.replaced = true;
            s->active = false;
            return 0;
        }
        case WM_OFFER_STOP: {
            bool stopping = false;
            {
                std::lock_guard lock(s->mutex);
                stopping = s->stopping;
            }
            if (stopping) {
                DestroyWindow(hwnd);
                PostQuitMessage(0);
            }
            return 0;
        }
        case WM_CLOSE:
            return 0;  // only our own stop ends the window
        default:
            break;
        }
    } catch (...) {
        // Out of memory while copying the text: the reader gets nothing this time.
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void run_offer_thread(const std::shared_ptr<OfferShared>& s) noexcept {
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the queue exists before anyone sends
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = offer_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = OFFER_CLASS;
    HWND window = nullptr;
    if (RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS)
        window = CreateWindowExW(0, OFFER_CLASS, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, s.get());
    {
        std::lock_guard lock(s->mutex);
        s->window = window;
    }
    s->signal_ready();
    if (window != nullptr) {
        for (;;) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == -1) break;
            if (got == 0) {
                // A quit posted to this thread by anyone else is not ours to obey.
                std::lock_guard lock(s->mutex);
                if (s->stopping) break;
                continue;
            }
            DispatchMessageW(&msg);
        }
        if (IsWindow(window) != FALSE) DestroyWindow(window);
    }
    {
        std::lock_guard lock(s->mutex);
        s->window = nullptr;
        s->active = false;
    }
    s->signal_ended();
}

}  // namespace

UniqueGlobal global_block(const void* bytes, std::size_t size) noexcept {
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, size == 0 ? 1 : size));
    if (!block) return block;
    const GlobalLockGuard lock(block.get());
    if (!lock) return UniqueGlobal();
    if (size != 0) std::memcpy(lock.get(), bytes, size);
    return block;
}

ClipboardOffer::ClipboardOffer() noexcept {
    try {
        auto shared = std::make_shared<OfferShared>();
        // Not waited for here: the window is made while the program goes on starting, and the
        // first offer waits only for what is left of that.
        std::thread thread([shared] { run_offer_thread(shared); });
        thread.detach();  // the shared state outlives it; the destructor waits for its end
        shared_ = std::move(shared);
    } catch (...) {
        shared_.reset();
    }
}

ClipboardOffer::~ClipboardOffer() {
    if (!shared_) return;
    HWND window = nullptr;
    {
        std::unique_lock lock(shared_->mutex);
        // A window still being made would miss the stop and live on.
        shared_->changed.wait_for(lock, READY_WAIT, [&] { return shared_->ready; });
        shared_->stopping = true;
        window = shared_->window;
    }
    if (window != nullptr && PostMessageW(window, WM_OFFER_STOP, 0, 0) != FALSE) shared_->wait_ended(END_WAIT);
}

bool ClipboardOffer::ready() const noexcept {
    if (!shared_) return false;
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait_for(lock, READY_WAIT, [&] { return shared_->ready; });
    return shared_->window != nullptr && !shared_->ended;
}

bool ClipboardOffer::offer(std::wstring text, DWORD target_process,
                           std::vector<std::pair<UINT, UniqueGlobal>> formats) noexcept {
    if (!shared_) return false;
    HWND window = nullptr;
    try {
        text.push_back(L'\0');
    } catch (...) {
        return false;
    }
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->window == nullptr || shared_->ended) return false;
        window = shared_->window;
        shared_->request_text = std::move(text);
        shared_->request_process = target_process;
        shared_->request_formats = std::move(formats);
        shared_->request_pending = true;
    }
    // Written from this thread with the offer's window as the owner: the renders go to that
    // window's thread, and the row reaches the clipboard without waiting for that thread to run.
    bool ok = false;
    try {
        ok = put_offer(window, *shared_);
    } catch (...) {
        ok = false;
    }
    std::lock_guard lock(shared_->mutex);
    shared_->request_pending = false;
    shared_->request_formats.clear();
    return ok;
}

OfferedTextReads ClipboardOffer::reads() noexcept {
    if (!shared_) return {};
    OfferedTextReads reads;
    HWND reader = nullptr;
    {
        std::lock_guard lock(shared_->mutex);
        reads = shared_->reads;
        reader = shared_->reader_window;
    }
    if (reads.target_read) reads.target_closed = GetOpenClipboardWindow() != reader;
    return reads;
}

}  // namespace relaydesk::win32
