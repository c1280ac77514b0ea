#pragma once
// What the commands need from the main window and its widgets. The Windows side implements it
// with real controls; tests implement it with a recording fake.
#include <filesystem>
#include <string>

namespace relaydesk {

class Ui {
public:
    virtual ~Ui() = default;

    virtual void set_status(const std::string& text) = 0;

    virtual void set_title(const std::string& title) = 0;
    // "WxH" or "WxH+X+Y" (offsets may be negative: "-10").
    virtual void set_geometry(const std::string& geometry) = 0;
    // The normal (not minimised, not maximised) geometry as "WxH+X+Y".
    virtual std::string geometry() = 0;
    virtual void set_min_size(int width, int height) = 0;
    // 0.0 fully transparent .. 1.0 opaque.
    virtual void set_opacity(double alpha) = 0;
    // A missing or unreadable icon file keeps the default icon.
    virtual void apply_window_icon(const std::filesystem::path& icon_path) = 0;

    virtual bool is_minimized() = 0;
    // Visible and in its normal state (neither withdrawn, minimised nor maximised).
    virtual bool is_normal() = 0;
    virtual void show() = 0;
    // Hidden without a taskbar button.
    virtual void withdraw() = 0;
    // From withdrawn or minimised back to the normal state.
    virtual void show_normal() = 0;
    virtual void raise_and_focus() = 0;
    // Ends the event loop; pending timers are dropped.
    virtual void destroy() = 0;
};

}  // namespace relaydesk
