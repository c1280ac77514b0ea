#pragma once
// Which keys run which commands: the application-wide shortcuts and the row list's keys.
#include <optional>

#include "app/commands.hpp"

namespace relaydesk {

// A key press as the Windows layer sees it.
struct KeyPress {
    int virtual_key = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

// Keys that work in every window of the program, dialogs included.
std::optional<Command> application_shortcut(const KeyPress& key) noexcept;
// Keys of the row list (only while it has the keyboard focus).
std::optional<Command> row_list_key(const KeyPress& key) noexcept;

}  // namespace relaydesk
