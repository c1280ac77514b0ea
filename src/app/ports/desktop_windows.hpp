#pragma once
// Other programs' windows: the questions sending and tracking ask about them, and the few
// actions a delivery takes on its target. Nothing here throws; an unknown window gives the
// empty answer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace relaydesk {

// A top-level or child window of any process; 0 means none.
using WindowHandle = std::intptr_t;

// A top-level window as the window enumeration reports it.
struct TopLevelWindow {
    WindowHandle handle = 0;
    std::string title;
    bool visible = false;
    bool has_owner = false;  // GetWindow(GW_OWNER) gives a window: dialogs, tool windows, tooltips
    std::uint32_t process_id = 0;
};

class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;

    virtual bool is_window(WindowHandle window) = 0;
    virtual WindowHandle foreground_window() = 0;
    virtual bool set_foreground_window(WindowHandle window) = 0;
    // ShowWindow(SW_RESTORE): a minimised window comes back as it was (maximised stays
    // maximised), but a maximised or snapped one that is not minimised gets its normal size.
    virtual void restore_window(WindowHandle window) = 0;
    // IsIconic: the window is minimised.
    virtual bool is_minimized(WindowHandle window) = 0;
    // Empty when the window has no title or does not exist.
    virtual std::string window_title(WindowHandle window) = 0;
    // 0 when unknown.
    virtual std::uint32_t window_process_id(WindowHandle window) = 0;
    virtual std::uint32_t own_process_id() = 0;
    // True when keys we inject cannot reach the window: its process runs at a higher integrity
    // level than ours (an administrator window while we run normally) or cannot be queried.
    virtual bool window_above_our_integrity(WindowHandle window) = 0;
    // The window's class name; empty when the window does not exist.
    virtual std::string window_class_name(WindowHandle window) = 0;
    // When the process started, on a clock only compared for equality; absent when it cannot be
    // queried. Tells a process apart from a later one that was given the same id.
    virtual std::optional<std::uint64_t> process_start_time(std::uint32_t process_id) = 0;
    // The path of the process's executable (or its file name); empty when it cannot be queried.
    // Chooses the delivery profile, with the window class.
    virtual std::string process_image_name(std::uint32_t process_id) = 0;
    virtual bool is_child(WindowHandle parent, WindowHandle window) = 0;
    // Lets the window's thread take what has already been posted to it (a clipboard-change notice
    // among them) before the input that comes next: a thread takes sent messages first, then
    // posted ones, then input, so two round trips of a message it answers at once see it past the
    // first posted message. Bounded; a hung window is not waited for.
    virtual void let_window_take_posted_messages(WindowHandle window) = 0;
    // Every top-level window in EnumWindows order (topmost and most recently active first).
    virtual std::vector<TopLevelWindow> top_level_windows() = 0;
};

}  // namespace relaydesk
