#include "app/key_bindings.hpp"

#include "app/command_table.hpp"

namespace relaydesk {

namespace {
bool same_key(const KeyPress& a, const KeyPress& b) noexcept {
    return a.virtual_key == b.virtual_key && a.ctrl == b.ctrl && a.alt == b.alt && a.shift == b.shift;
}

std::optional<Command> bound_command(const KeyPress& key, KeyScope scope) noexcept {
    for (const CommandRow& row : CommandTable::rows)
        for (const std::optional<CommandKey>& k : row.keys)
            if (k && k->scope == scope && same_key(k->press, key)) return row.command;
    return std::nullopt;
}
}  // namespace

// Keys are matched exactly: Ctrl+Shift+letter stays with the focused control (and with other
// programs' habits), and a row key with another modifier is the list's own.
std::optional<Command> application_shortcut(const KeyPress& key) noexcept {
    return bound_command(key, KeyScope::application);
}

std::optional<Command> row_list_key(const KeyPress& key) noexcept { return bound_command(key, KeyScope::row_list); }

}  // namespace relaydesk
