#include "app/key_bindings.hpp"

#include "core/send/virtual_keys.hpp"

namespace relaydesk {

namespace {
// Virtual-key codes as Windows numbers them, from the core so the bindings are testable anywhere.
using send::VK_DELETE;
using send::VK_DOWN;
using send::VK_F2;
using send::VK_LEFT;
using send::VK_RETURN;
using send::VK_RIGHT;
using send::VK_UP;
}  // namespace

std::optional<Command> application_shortcut(const KeyPress& key) noexcept {
    // Ctrl+Shift+letter is left to the focused control (and to other programs' habits).
    if (!key.ctrl || key.shift) return std::nullopt;
    if (key.alt) {
        if (key.virtual_key == VK_LEFT) return Command::move_tab_left;
        if (key.virtual_key == VK_RIGHT) return Command::move_tab_right;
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
        if (key.virtual_key == VK_UP) return Command::move_selected_up;
        if (key.virtual_key == VK_DOWN) return Command::move_selected_down;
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
        case VK_DELETE: return Command::delete_selected;
        case VK_F2: return Command::edit_selected;
        case VK_RETURN: return Command::send;
        default: return std::nullopt;
    }
}

}  // namespace relaydesk
