#include "app/commands.hpp"

namespace relaydesk {

namespace {
// Virtual-key codes as Windows numbers them; kept here so the bindings are testable anywhere.
constexpr int VK_RETURN_ = 0x0D;
constexpr int VK_LEFT_ = 0x25;
constexpr int VK_UP_ = 0x26;
constexpr int VK_RIGHT_ = 0x27;
constexpr int VK_DOWN_ = 0x28;
constexpr int VK_DELETE_ = 0x2E;
constexpr int VK_F2_ = 0x71;
}  // namespace

std::optional<Command> application_shortcut(const KeyPress& key) noexcept {
    // Ctrl+Shift+letter is left to the focused control (and to other programs' habits).
    if (!key.ctrl || key.shift) return std::nullopt;
    if (key.alt) {
        if (key.virtual_key == VK_LEFT_) return Command::move_tab_left;
        if (key.virtual_key == VK_RIGHT_) return Command::move_tab_right;
        return std::nullopt;
    }
    switch (key.virtual_key) {
        case 'Z': return Command::undo;
        case 'Y': return Command::redo;
        case 'F': return Command::open_find;
        case 'H': return Command::open_replace;
        case 'E': return Command::open_tab_editor;
        default: return std::nullopt;
    }
}

std::optional<Command> row_list_key(const KeyPress& key) noexcept {
    if (key.alt && !key.ctrl && !key.shift) {
        if (key.virtual_key == VK_UP_) return Command::move_selected_up;
        if (key.virtual_key == VK_DOWN_) return Command::move_selected_down;
        return std::nullopt;
    }
    if (key.alt || key.shift) return std::nullopt;
    if (key.ctrl) {
        switch (key.virtual_key) {
            case 'D': return Command::delete_selected;
            case 'X': return Command::cut_selected;
            case 'V': return Command::paste_rows;
            default: return std::nullopt;
        }
    }
    switch (key.virtual_key) {
        case VK_DELETE_: return Command::delete_selected;
        case VK_F2_: return Command::edit_selected;
        case VK_RETURN_: return Command::send;
        default: return std::nullopt;
    }
}

}  // namespace relaydesk
