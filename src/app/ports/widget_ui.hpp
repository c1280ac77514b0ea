#pragma once
// The window's content: the toolbar, the tab strip, the footer and the status line, and what
// their widgets report back.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.hpp"
#include "app/ports/row_list_ui.hpp"
#include "core/tabs/tab_drag_float.hpp"

namespace relaydesk {

// Widgets of the toolbar and footer whose text the application sets.
enum class Widget {
    capture,
    send,
    delete_rows,
    clear_all,
    auto_enter,
    jump_previous,
    jump_next,
    continuous_send,
    remove_blank_lines,
    remove_skip_marked_lines,
    paste_shortcut_label,
    lock,
    target,
};

// Controls that show no text of their own to be named by: what a screen reader calls them. (A
// button is named by its caption, the paste-shortcut box by the label before it.)
enum class NamedControl { row_list, tabs };

// What the widgets report back; installed once when the window content is built.
struct UiHandlers {
    std::function<void(Command)> command;               // buttons, list keys, shortcuts
    // False while a key's command cannot run (a dialog waits for its answer): the key stays
    // with the focused control.
    std::function<bool(Command)> command_enabled;
    std::function<void()> row_selection_changed;        // by the user
    std::function<void(std::size_t)> tab_changed;       // by the user
    std::function<void(std::string)> paste_shortcut_chosen;
    // Right click on the row list: the row nearest to the pointer (the last row below the last
    // one; absent when the list is empty) and the pointer's screen position.
    std::function<void(std::optional<std::size_t>, int, int)> row_context_menu;
    // Right click on a tab: its position and the pointer's screen position.
    std::function<void(std::size_t, int, int)> tab_context_menu;
    // Dragging rows: a plain left press on the list (Ctrl and Shift presses keep the list's own
    // toggle and range selection), motion with the button held, and the release anywhere in the
    // main window. Heights are in the list's client coordinates; the list has the focus.
    std::function<void(int y)> row_press;
    std::function<void(int y)> row_drag_motion;
    std::function<void()> row_drag_release;
    // Dragging tabs: a left press with the tab under it (absent beside the tabs) before the tab
    // strip selects it, motion with the button held, the release with the tab under the pointer
    // (absent off the strip) and a double click. Points are on the screen.
    std::function<void(std::optional<std::size_t>, ScreenPoint)> tab_press;
    std::function<void(ScreenPoint)> tab_drag_motion;
    std::function<void(std::optional<std::size_t>)> tab_release;
    std::function<void(std::optional<std::size_t>)> tab_double_click;
};


class WidgetUi {
public:
    virtual ~WidgetUi() = default;

    virtual void set_status(const std::string& text) = 0;
    // Tells assistive technology that the status line's text is news to be read out (it does not
    // take the focus); called after set_status for the changes worth hearing.
    virtual void announce_status() = 0;

    // Builds the toolbar, the tab control, the row list and the footer and installs the handlers.
    virtual void build_content(UiHandlers handlers, const RowSource& rows) = 0;
    virtual void set_widget_text(Widget widget, const std::string& text) = 0;
    // The checked state of a toggle (AUTO ENTER, the target lock): shown pressed and reported as
    // checked to assistive technology.
    virtual void set_widget_pressed(Widget widget, bool pressed) = 0;
    // The accessible name of a control, in the current language.
    virtual void set_control_name(NamedControl control, const std::string& name) = 0;
    virtual void set_paste_shortcuts(const std::vector<std::string>& presets, const std::string& current) = 0;
    virtual void set_tab_labels(const std::vector<std::string>& labels) = 0;
    virtual void select_tab(std::size_t index) = 0;
    // Enables or disables a button (the Send button while a delivery runs).
    virtual void set_widget_enabled(Widget widget, bool enabled) = 0;
    // The floating label of a tab drag: a small window above all others, hidden until placed.
    virtual void show_tab_drag_label(const std::string& text) = 0;
    virtual void place_tab_drag_label(ScreenPoint top_left, double opacity) = 0;
    virtual void hide_tab_drag_label() = 0;
};

}  // namespace relaydesk
