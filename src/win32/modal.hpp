#pragma once
// The one way a window of ours becomes modal, and the one nested message loop.
//
// A modal session disables every enabled, visible top-level window of the UI thread (the main
// window, a broadcast dialog, an outer dialog) and remembers which control had the keyboard
// focus. Ending it enables exactly those windows again, before the dialog goes, so the
// activation returns to the owner and not to another program, and gives the focus back.
#include <windows.h>

#include <functional>
#include <vector>

namespace relaydesk::win32 {

class ModalSession {
public:
    explicit ModalSession(HWND owner);
    ~ModalSession() { end(); }
    ModalSession(const ModalSession&) = delete;
    ModalSession& operator=(const ModalSession&) = delete;

    // Enables the windows again; the focus goes back once the dialog is gone (restore_focus).
    void end() noexcept;
    void restore_focus() const noexcept;

private:
    HWND owner_;
    HWND focus_;
    std::vector<HWND> disabled_;
    bool ended_ = false;
};

// What the program does with a message before it is translated and dispatched: the open
// dialogs' keys and the application's shortcuts (the same filter the main loop uses). True
// when the message was used.
using MessageFilter = std::function<bool(MSG&)>;

// Pumps messages until `done()` holds, so timers, hotkeys and the clipboard watch keep running
// while a dialog is open. A WM_QUIT ends the loop and is posted again for the main loop.
void run_modal_loop(const std::function<bool()>& done, const MessageFilter& filter);

}  // namespace relaydesk::win32
