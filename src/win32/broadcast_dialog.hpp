#pragma once
// The broadcast dialog: a tool window owned by the main window, not modal. The user ticks any
// number of window titles; "Send to Selected" closes the dialog and hands their positions on.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/ports/ui.hpp"

namespace relaydesk::win32 {

class BroadcastDialog {
public:
    using OnSend = std::function<void(std::vector<std::size_t>)>;

    BroadcastDialog() = default;
    BroadcastDialog(const BroadcastDialog&) = delete;
    BroadcastDialog& operator=(const BroadcastDialog&) = delete;
    ~BroadcastDialog();

    // Opens over `owner` (an open one is destroyed first) and returns at once. `font` is the
    // owner's interface font, `scale` its DPI factor.
    void show(HWND owner, HFONT font, double scale, const BroadcastDialogTexts& texts,
              const std::vector<std::string>& titles, OnSend on_send);
    // Keys meant for the open dialog: Tab, Escape, Enter, Space, arrows. True when used.
    bool pre_translate(MSG& msg);
    bool is_open() const noexcept { return hwnd_ != nullptr; }
    void close();

private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    std::vector<std::size_t> selected_positions() const;
    void request_send();
    void deliver();

    HWND hwnd_ = nullptr;
    HWND owner_ = nullptr;
    HWND list_ = nullptr;
    HWND close_button_ = nullptr;
    OnSend on_send_;
    std::vector<std::size_t> chosen_;
    bool send_posted_ = false;
};

}  // namespace relaydesk::win32
