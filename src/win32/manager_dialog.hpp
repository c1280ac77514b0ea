#pragma once
// The base of the dialogs that manage a list (paste shortcuts, delivery profiles): a button chooses
// an action, which runs after the click has been handled (posted to the dialog itself), so the
// editor or question it opens does not run inside the button's notification. One action at a
// time: while it runs the dialog is inert (a question box owned by the main window does not
// disable it) and further clicks are refused.
#include <windows.h>

#include <exception>
#include <optional>

#include "win32/dialog_window.hpp"

namespace relaydesk::win32 {

template <typename Action>
class ManagerDialog : public DialogWindow {
protected:
    using DialogWindow::DialogWindow;

    // Queues the action; false when one is already waiting or running.
    bool queue(Action action) {
        if (pending_) return false;
        pending_ = action;
        if (!PostMessageW(hwnd(), WM_APP_RUN_ACTION, 0, 0)) run_pending();
        return true;
    }
    // Runs the chosen action; the dialog is disabled meanwhile and may be closed by it.
    virtual void run_action(const Action& action) = 0;
    // After the action, with the dialog still open, enabled and active again: show the list as it
    // now is and put the focus back.
    virtual void after_action(const Action& action) = 0;

    LRESULT on_dialog_message(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_APP_RUN_ACTION) {
            run_pending();
            return 0;
        }
        return default_handling(msg, wp, lp);
    }

    // An exception from an action or a refresh, shown on the status line.
    static void report(const std::exception_ptr& failure) {
        try {
            std::rethrow_exception(failure);
        } catch (...) {
            report_current_exception();
        }
    }

private:
    static constexpr UINT WM_APP_RUN_ACTION = WM_APP + 1;

    void run_pending() {
        if (!pending_) return;
        const Action action = *pending_;
        EnableWindow(hwnd(), FALSE);
        std::exception_ptr failure;
        try {
            run_action(action);
        } catch (...) {
            failure = std::current_exception();  // the list is shown as it now is
        }
        pending_.reset();
        if (is_open()) {
            EnableWindow(hwnd(), TRUE);
            SetActiveWindow(hwnd());
            try {
                after_action(action);
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
        if (failure) report(failure);
    }

    std::optional<Action> pending_;
};

}  // namespace relaydesk::win32
