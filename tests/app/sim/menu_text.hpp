#pragma once
// Menus as short lines a scenario compares against a table: "cmd:Undo\tCtrl+Z (disabled)",
// "chk*:Edge dock" (checked), "rad:0.5s", ">General" (a cascade), "-" (a separator).
#include <string>
#include <vector>

#include "app/menu_model.hpp"

namespace relaydesk::sim {

inline std::string menu_line(const MenuEntry& e) {
    std::string line;
    switch (e.kind) {
        case MenuEntryKind::separator: return "-";
        case MenuEntryKind::cascade: line = ">"; break;
        case MenuEntryKind::command: line = "cmd:"; break;
        case MenuEntryKind::check: line = e.checked ? "chk*:" : "chk:"; break;
        case MenuEntryKind::radio: line = e.checked ? "rad*:" : "rad:"; break;
    }
    line += e.label;
    if (!e.accelerator.empty()) line += "\t" + e.accelerator;
    if (!e.enabled) line += " (disabled)";
    return line;
}

inline std::vector<std::string> menu_lines(const Menu& menu) {
    std::vector<std::string> lines;
    for (const MenuEntry& e : menu) lines.push_back(menu_line(e));
    return lines;
}

}  // namespace relaydesk::sim
