/*
 * Disables the UI thread's enabled top-level windows for as long as a dialog runs, and pumps a
 * nested message loop meanwhile. The constructor records the focused control, collects every
 * enabled window that is visible or is the owner, and disables them. end enables only those
 * windows again and activates the owner. restore_focus is for after the dialog is gone.
 * run_modal_loop runs between the two, sending each message through the shared filter until done
 * holds.
 */
#include "win32/modal.hpp"

#include "win32/window_base.hpp"

namespace relaydesk::win32 {

namespace {
struct Search {
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK collect_input_window(HWND hwnd, LPARAM lp) {
    auto& search = *reinterpret_cast<Search*>(lp);
    // The owner is taken even when hidden, so it is enabled again and can take the activation
    // afterwards.
    if (IsWindowEnabled(hwnd) && (hwnd == search.owner || IsWindowVisible(hwnd))) search.found.push_back(hwnd);
    return TRUE;
}
}  // namespace

ModalSession::ModalSession(HWND owner) : owner_(owner), focus_(GetFocus()) {
    Search search{owner, {}};
    EnumThreadWindows(GetCurrentThreadId(), collect_input_window, reinterpret_cast<LPARAM>(&search));
    disabled_ = std::move(search.found);
    for (const HWND h : disabled_) EnableWindow(h, FALSE);
}

void ModalSession::end() noexcept {
    // A second call, such as the destructor's after an explicit end, does nothing, so the windows
    // are enabled and the owner activated only once.
    if (ended_) return;
    ended_ = true;
    for (const HWND h : disabled_)
        if (IsWindow(h)) EnableWindow(h, TRUE);
    if (owner_ != nullptr && IsWindow(owner_)) SetActiveWindow(owner_);
}

void ModalSession::restore_focus() const noexcept {
    if (focus_ != nullptr && IsWindow(focus_) && IsWindowEnabled(focus_))
        SetFocus(focus_);
    else if (owner_ != nullptr && IsWindow(owner_))
        SetFocus(owner_);
}

void run_modal_loop(const std::function<bool()>& done, const MessageFilter& filter) {
    MSG msg;
    while (!done()) {
        const BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the main loop
            return;
        }
        if (r == -1) return;  // the queue is unusable; the caller closes the dialog
        try {
            if (filter && filter(msg)) continue;
        } catch (...) {
            report_current_exception();
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace relaydesk::win32
