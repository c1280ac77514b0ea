#pragma once
// The broadcast dialog: a tool window owned by the main window, not modal. The user ticks any
// number of window titles; "Send to Selected" closes the dialog and hands their positions on.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/ports/ui.hpp"
#include "win32/dialog_window.hpp"

namespace relaydesk::win32 {

class BroadcastDialog final : public DialogWindow {
public:
    using OnSend = std::function<void(std::vector<std::size_t>)>;

    BroadcastDialog() noexcept : DialogWindow(DialogKind::broadcast) {}

    // Opens over the host's owner (an open one is destroyed first) and returns at once. Enter
    // means the focused button, and "Send to Selected" everywhere else.
    void show(const DialogHost& host, const BroadcastDialogTexts& texts, const std::vector<std::string>& titles,
              OnSend on_send);

private:
    void on_ok() override { request_send(); }
    LRESULT on_dialog_message(UINT msg, WPARAM wp, LPARAM lp) override;
    void on_destroyed() override;
    std::vector<std::size_t> selected_positions() const;
    void request_send();
    void deliver();

    HWND list_ = nullptr;
    OnSend on_send_;
    std::vector<std::size_t> chosen_;
    bool send_posted_ = false;
};

}  // namespace relaydesk::win32
